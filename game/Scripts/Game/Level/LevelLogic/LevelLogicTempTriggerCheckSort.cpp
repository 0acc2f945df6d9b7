/*
 * Walks the list once and compares each object's world coordinate on the chosen axis with the one
 * before it. Positions are read during the call, so the verdict holds for that moment only. The
 * walk ends at the first wrong pair or the first missing entry, whichever comes earlier.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTempTriggerCheckSort.h"

#include <limits>

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMeasure.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTempTriggerCheckSort, "Tallmoor.LevelLogicTempTriggerCheckSort")

void LevelLogicTempTriggerCheckSort::Bind(engine::TypeBuilder<LevelLogicTempTriggerCheckSort>& b) {
    b.Field("axis", &LevelLogicTempTriggerCheckSort::axis)
        .Field("objects", &LevelLogicTempTriggerCheckSort::objects)
        .Field("successEvent", &LevelLogicTempTriggerCheckSort::successEvent)
        .Field("failureEvent", &LevelLogicTempTriggerCheckSort::failureEvent);
    b.Method("Trigger", &LevelLogicTempTriggerCheckSort::Trigger);
}

void LevelLogicTempTriggerCheckSort::Trigger() {
    // The lowest float lets the first object pass at whatever finite coordinate it has, negative
    // ones included.
    float previous = std::numeric_limits<float>::lowest();
    for (const auto& object : objects) {
        const engine::Transform* t = object.Get();
        // A missing entry ends the call with a warning and neither event.
        if (!t) {
            LevelLogicMeasure::WarnMissing(*this, "object at one place of its order");
            return;
        }
        const engine::Vector3 p = t->position();
        const float c = axis == Axis::X ? p.x : axis == Axis::Y ? p.y : p.z;
        // Coordinates 1, 3, 3 pass; 1, 3, 2 fail at the third object.
        if (c < previous) {
            failureEvent.Invoke();
            return;
        }
        previous = c;
    }
    successEvent.Invoke();
}

}  // namespace Tallmoor
