/*
 * Forwards the engine's Start callback to invokeEvent; the single raise rests on the engine
 * calling Start once.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerStart.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerStart, "Tallmoor.LevelLogicTriggerStart")

void LevelLogicTriggerStart::Bind(engine::TypeBuilder<LevelLogicTriggerStart>& b) {
    b.Field("invokeEvent", &LevelLogicTriggerStart::invokeEvent);
}

void LevelLogicTriggerStart::Start() { invokeEvent.Invoke(); }

}  // namespace Tallmoor
