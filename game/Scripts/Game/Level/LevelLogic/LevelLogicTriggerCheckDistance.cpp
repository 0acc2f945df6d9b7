/*
 * Compares the check's current distance from a fixed point with a pair of bounds. Awake copies the
 * reference position and scales the bounds once; Trigger only measures, so later moves of the
 * target do not shift the point.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckDistance.h"

#include "engine/core/TypeBuilder.h"
#include "engine/util/Mathf.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMeasure.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerCheckDistance, "Tallmoor.LevelLogicTriggerCheckDistance")

void LevelLogicTriggerCheckDistance::Bind(engine::TypeBuilder<LevelLogicTriggerCheckDistance>& b) {
    b.Field("target", &LevelLogicTriggerCheckDistance::target)
        .Field("distance", &LevelLogicTriggerCheckDistance::distance)
        .Field("successEvent", &LevelLogicTriggerCheckDistance::successEvent)
        .Field("failureEvent", &LevelLogicTriggerCheckDistance::failureEvent);
    b.Method("Trigger", &LevelLogicTriggerCheckDistance::Trigger);
}

void LevelLogicTriggerCheckDistance::Awake() {
    const engine::Transform* reference = target ? target.Get() : transform();
    targetPosition_ = reference->position();
    const float scale = Scale();
    // A bound of -1 is a marker, not a length, and must survive the scaling: at scale 2, (50, -1)
    // becomes (100, -1), not (100, -2).
    if (!engine::Mathf::Approximately(distance.x, -1.0f)) distance.x *= scale;
    if (!engine::Mathf::Approximately(distance.y, -1.0f)) distance.y *= scale;
}

void LevelLogicTriggerCheckDistance::Trigger() {
    if (!isActiveAndEnabled()) return;
    // A target set to the own object raises no event. An empty target differs: the check is then
    // measured from its starting place.
    if (target.Get() == transform()) return;
    // The length is taken over all three axes, so a difference in z counts too.
    const float v = (transform()->position() - targetPosition_).Magnitude();
    if (LevelLogicMeasure::InRange(v, distance))
        successEvent.Invoke();
    else
        failureEvent.Invoke();
}

}  // namespace Tallmoor
