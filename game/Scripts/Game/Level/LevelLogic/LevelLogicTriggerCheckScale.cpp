/*
 * Judges one component of a transform's local scale against a range. The transform comes with each
 * Trigger call and nothing is kept between calls. There is no gate, so a disabled check still
 * answers.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckScale.h"

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMeasure.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerCheckScale, "Tallmoor.LevelLogicTriggerCheckScale")

void LevelLogicTriggerCheckScale::Bind(engine::TypeBuilder<LevelLogicTriggerCheckScale>& b) {
    b.Field("axis", &LevelLogicTriggerCheckScale::axis)
        .Field("range", &LevelLogicTriggerCheckScale::range)
        .Field("successEvent", &LevelLogicTriggerCheckScale::successEvent)
        .Field("failureEvent", &LevelLogicTriggerCheckScale::failureEvent);
    b.Method("Trigger", &LevelLogicTriggerCheckScale::Trigger);
}

void LevelLogicTriggerCheckScale::Trigger(engine::Transform* t) {
    // Without a transform the call ends in a warning and neither event.
    if (!t) {
        LevelLogicMeasure::WarnMissing(*this, "object to judge");
        return;
    }
    const engine::Vector3 s = t->localScale();
    // The parents' scale is not included: an object at 1.5 under a parent scaled by 2 is judged as
    // 1.5.
    const float v = axis == Axis::X ? s.x : axis == Axis::Y ? s.y : s.z;
    if (LevelLogicMeasure::InRange(v, range))
        successEvent.Invoke();
    else
        failureEvent.Invoke();
}

}  // namespace Tallmoor
