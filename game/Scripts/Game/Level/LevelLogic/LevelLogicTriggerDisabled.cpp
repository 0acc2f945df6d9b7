/*
 * Forwards the engine's OnDisable callback straight to invokeEvent and keeps no state, so every
 * further disable raises the event again.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerDisabled.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerDisabled, "Tallmoor.LevelLogicTriggerDisabled")

void LevelLogicTriggerDisabled::Bind(engine::TypeBuilder<LevelLogicTriggerDisabled>& b) {
    b.Field("invokeEvent", &LevelLogicTriggerDisabled::invokeEvent);
}

void LevelLogicTriggerDisabled::OnDisable() { invokeEvent.Invoke(); }

}  // namespace Tallmoor
