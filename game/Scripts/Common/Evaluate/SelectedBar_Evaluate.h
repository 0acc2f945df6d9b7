#pragma once
// The rating's star bar: `Selected` stars lit from the first. A tap lights the stars up to
// the tapped one and runs the change callback; the demo lights them without it.
#include <functional>
#include <vector>

#include "game/Scripts/Common/Evaluate/SelectedBtn_Evaluate.h"

namespace Tallmoor {

class SelectedBar_Evaluate : public engine::MonoBehaviour {
    ENGINE_OBJECT(SelectedBar_Evaluate, engine::MonoBehaviour)
public:
    // Authored, in order; five are expected.
    std::vector<engine::Ref<SelectedBtn_Evaluate>> itemList;
    // Lit stars, 0 to 5.
    int Selected = 0;

    void Init(std::function<void()> onChange);
    // Lights every star with an index up to `index` (-1: none); `animation` (the demo) does
    // not run the change callback.
    void ChangeState(int index, bool animation);

    static void Bind(engine::TypeBuilder<SelectedBar_Evaluate>& b);

private:
    std::function<void()> onChange_;
};

}  // namespace Tallmoor
