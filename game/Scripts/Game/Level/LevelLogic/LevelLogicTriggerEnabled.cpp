/*
 * Forwards the engine's OnEnable callback straight to invokeEvent; since that precedes any start
 * step, listeners cannot rely on start-time setup.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerEnabled.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerEnabled, "Tallmoor.LevelLogicTriggerEnabled")

void LevelLogicTriggerEnabled::Bind(engine::TypeBuilder<LevelLogicTriggerEnabled>& b) {
    b.Field("invokeEvent", &LevelLogicTriggerEnabled::invokeEvent);
}

void LevelLogicTriggerEnabled::OnEnable() { invokeEvent.Invoke(); }

}  // namespace Tallmoor
