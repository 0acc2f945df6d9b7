/*
 * Compares a rectangle's width and height with up to four bounds and raises one event per judged
 * call. One crossed bound is enough for failure, and with all four open every size succeeds.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckRect.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMeasure.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerCheckRect, "Tallmoor.LevelLogicTriggerCheckRect")

void LevelLogicTriggerCheckRect::Bind(engine::TypeBuilder<LevelLogicTriggerCheckRect>& b) {
    b.Field("min", &LevelLogicTriggerCheckRect::min)
        .Field("max", &LevelLogicTriggerCheckRect::max)
        .Field("successEvent", &LevelLogicTriggerCheckRect::successEvent)
        .Field("failureEvent", &LevelLogicTriggerCheckRect::failureEvent);
    b.Method("Trigger", &LevelLogicTriggerCheckRect::Trigger);
}

namespace {
// Bounds are whole numbers, so the tolerance singles out exactly -1: -1 gives 0 and is open, while
// 0 and -2 both give 1 and count as bounds.
bool Bounded(std::int32_t bound) { return std::fabs(static_cast<float>(bound) + 1.0f) > 0.01f; }
}  // namespace

void LevelLogicTriggerCheckRect::Trigger(engine::RectTransform* rect) {
    // Comes before the null test, so a disabled check does not warn either.
    if (!isActiveAndEnabled()) return;
    if (!rect) {
        LevelLogicMeasure::WarnMissing(*this, "rectangle to judge");
        return;
    }
    const engine::Vector2 s = rect->sizeDelta();
    const auto f = [](std::int32_t v) { return static_cast<float>(v); };
    // Limits are inclusive. With min (100, -1) and max (200, -1), widths 100 and 200 pass, 99 and
    // 201 fail, and the height is free.
    const bool fails = (Bounded(min[0]) && s.x < f(min[0])) || (Bounded(min[1]) && s.y < f(min[1])) ||
                       (Bounded(max[0]) && s.x > f(max[0])) || (Bounded(max[1]) && s.y > f(max[1]));
    if (fails)
        failureEvent.Invoke();
    else
        successEvent.Invoke();
}

}  // namespace Tallmoor
