/*
 * Copies this component's world position onto the triggered object and leaves its rotation and
 * scale alone.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerSetLocation.h"

#include "engine/core/TypeBuilder.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerSetLocation, "Tallmoor.LevelLogicTriggerSetLocation")

void LevelLogicTriggerSetLocation::Bind(engine::TypeBuilder<LevelLogicTriggerSetLocation>& b) {
    b.Method("Trigger", &LevelLogicTriggerSetLocation::Trigger);
}

void LevelLogicTriggerSetLocation::Trigger(engine::Transform* target) {
    if (!target) {
        Logger::Warn("[LevelLogicTriggerSetLocation] '" + GetName() + "' was triggered without a target.");
        return;
    }
    // World positions are used on both sides, so the two objects may have different parents.
    target->SetPosition(transform()->position());
}

}  // namespace Tallmoor
