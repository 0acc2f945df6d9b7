#pragma once
// A toggle state on its own object, for forms and levels that switch looks from authored
// events: Toggle("Lock"). Shows its first state as soon as it is created.
#include <string>

#include "engine/scene/Component.h"
#include "game/tools/ToggleState.h"

namespace Tallmoor {

class ToggleStateBehaviour : public engine::MonoBehaviour {
    ENGINE_OBJECT(ToggleStateBehaviour, engine::MonoBehaviour)
public:
    // Authored.
    ToggleState toggleState;

    void Toggle(const std::string& name) { toggleState.Toggle(name); }

    static void Bind(engine::TypeBuilder<ToggleStateBehaviour>& b);

protected:
    void Awake() override;
};

}  // namespace Tallmoor
