/*
 * Reads one Euler angle of the target at each Trigger and tests it against an arc. Awake must come
 * first: it settles which object is read and prepares the arc's start and width, which Trigger
 * then uses unchanged.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckRotation.h"

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMeasure.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerCheckRotation, "Tallmoor.LevelLogicTriggerCheckRotation")

void LevelLogicTriggerCheckRotation::Bind(engine::TypeBuilder<LevelLogicTriggerCheckRotation>& b) {
    b.Field("target", &LevelLogicTriggerCheckRotation::target)
        .Field("axis", &LevelLogicTriggerCheckRotation::axis)
        .Field("range", &LevelLogicTriggerCheckRotation::range)
        .Field("successEvent", &LevelLogicTriggerCheckRotation::successEvent)
        .Field("failureEvent", &LevelLogicTriggerCheckRotation::failureEvent);
    b.Method("Trigger", &LevelLogicTriggerCheckRotation::Trigger);
}

float LevelLogicTriggerCheckRotation::Boundary(float angle) { return LevelLogicMeasure::Boundary(angle); }

void LevelLogicTriggerCheckRotation::Awake() {
    // Fills in an empty target once, at creation. A target lost later is not replaced by the own
    // object; Trigger then warns and raises no event.
    if (!target) target = engine::Ref<engine::Transform>(transform());
    // The width lets an arc pass through 0: from 350 to 20 it spans 30 degrees, so 355 and 10 lie
    // on it and 180 does not.
    rangeDifference_ = LevelLogicMeasure::MakeArc(range);
}

void LevelLogicTriggerCheckRotation::Trigger() {
    const engine::Transform* t = target.Get();
    if (!t) {
        LevelLogicMeasure::WarnMissing(*this, "object to read the angle of");
        return;
    }
    const engine::Vector3 e = t->eulerAngles();
    const float a = axis == Axis::X ? e.x : axis == Axis::Y ? e.y : e.z;
    if (LevelLogicMeasure::OnArc(a, static_cast<float>(range[0]), rangeDifference_))
        successEvent.Invoke();
    else
        failureEvent.Invoke();
}

}  // namespace Tallmoor
