/*
 * Exposes a toggle state to authored data and events by name, and applies the first authored state
 * when the component awakes.
 */
#include "game/tools/ToggleStateBehaviour.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(ToggleStateBehaviour, "Tallmoor.ToggleStateBehaviour")

void ToggleStateBehaviour::Bind(engine::TypeBuilder<ToggleStateBehaviour>& b) {
    b.Field("toggleState", &ToggleStateBehaviour::toggleState);
    b.Method("Toggle", &ToggleStateBehaviour::Toggle);
}

void ToggleStateBehaviour::Awake() {
    // With no states authored, nothing is toggled here.
    if (!toggleState.states.empty()) toggleState.Toggle(toggleState.states.front());
}

}  // namespace Tallmoor
