#pragma once
// One star of the rating bar: its button asks the owning bar to light the stars up to it.
#include "engine/ui/Image.h"
#include "engine/ui/widgets/Button.h"

namespace Tallmoor {

class SelectedBar_Evaluate;

class SelectedBtn_Evaluate : public engine::MonoBehaviour {
    ENGINE_OBJECT(SelectedBtn_Evaluate, engine::MonoBehaviour)
public:
    // Authored.
    engine::Ref<engine::Button> m_SelfBtn;
    engine::Ref<engine::Image> m_SelectedImg;

    engine::Ref<SelectedBar_Evaluate> bar;
    // 0-based position in the bar.
    int Index = 0;

    // Takes its place in the bar, unlit; the first call also wires the button.
    void Init(int index, SelectedBar_Evaluate* owner);
    void ChangeState(bool lit);

    static void Bind(engine::TypeBuilder<SelectedBtn_Evaluate>& b);

private:
    bool wired_ = false;
};

}  // namespace Tallmoor
