/*
 * Reads the object's Euler angles, replaces the chosen one and writes all three back through the
 * LevelLogicEuler helpers.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerSetRotation.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicEuler.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerSetRotation, "Tallmoor.LevelLogicTriggerSetRotation")

void LevelLogicTriggerSetRotation::Bind(engine::TypeBuilder<LevelLogicTriggerSetRotation>& b) {
    b.Field("axis", &LevelLogicTriggerSetRotation::axis);
    b.Method("Trigger", &LevelLogicTriggerSetRotation::Trigger);
}

void LevelLogicTriggerSetRotation::Trigger(float angle) {
    engine::Transform& t = *transform();
    engine::Vector3 euler = LevelLogicEuler::Get(t);
    // The angle is stored as given, without wrapping; the axis value serves as the component
    // index, 0 to 2.
    LevelLogicEuler::On(euler, static_cast<int>(axis)) = angle;
    LevelLogicEuler::Set(t, euler);
}

}  // namespace Tallmoor
