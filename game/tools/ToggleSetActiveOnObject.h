#pragma once
// On an interface toggle: one list of objects is shown while the toggle is on, the other
// while it is off. Follows every change of the toggle's value from its creation, and
// catches up with the value whenever it is enabled.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/widgets/Toggle.h"

namespace Tallmoor {

class ToggleSetActiveOnObject : public engine::MonoBehaviour {
    ENGINE_OBJECT(ToggleSetActiveOnObject, engine::MonoBehaviour)
public:
    // Authored.
    std::vector<engine::Ref<engine::GameObject>> objectDisplayedWhenEnabled;
    std::vector<engine::Ref<engine::GameObject>> objectDisplayedWhenDisable;

    static void Bind(engine::TypeBuilder<ToggleSetActiveOnObject>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Apply(bool isOn);

    engine::Ref<engine::Toggle> toggle_;
    std::uint64_t listener_ = 0;
};

}  // namespace Tallmoor
