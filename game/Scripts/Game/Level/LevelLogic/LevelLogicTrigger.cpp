/*
 * Passes a Trigger call on to invokeEvent while the component is active and enabled; a call made
 * at another time is dropped, not kept for later.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTrigger.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTrigger, "Tallmoor.LevelLogicTrigger")

void LevelLogicTrigger::Bind(engine::TypeBuilder<LevelLogicTrigger>& b) {
    b.Field("invokeEvent", &LevelLogicTrigger::invokeEvent);
    b.Method("Trigger", &LevelLogicTrigger::Trigger);
}

void LevelLogicTrigger::Trigger() {
    if (isActiveAndEnabled()) invokeEvent.Invoke();
}

}  // namespace Tallmoor
