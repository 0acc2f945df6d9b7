/*
 * Pointer movement is projected on one of four unit vectors, scaled and added to the stored value.
 * OnDrag hands its result to SetValue, the one place here that clamps, stores and notifies, while
 * a press and a release only report the value as it stands. Awake has to settle the direction
 * first, because OnDrag uses it as an array index without a check.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragProgress.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/events/PointerEventData.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicMouseDragProgress, "Tallmoor.LevelLogicMouseDragProgress")

void LevelLogicMouseDragProgress::Bind(engine::TypeBuilder<LevelLogicMouseDragProgress>& b) {
    b.Field("direction", &LevelLogicMouseDragProgress::direction)
        .Field("value", &LevelLogicMouseDragProgress::value)
        .Field("speed", &LevelLogicMouseDragProgress::speed)
        .Field("range", &LevelLogicMouseDragProgress::range)
        .Field("dragStartEvent", &LevelLogicMouseDragProgress::dragStartEvent)
        .Field("valueChangeEvent", &LevelLogicMouseDragProgress::valueChangeEvent)
        .Field("dragEndEvent", &LevelLogicMouseDragProgress::dragEndEvent);
    b.Method("SetValue", &LevelLogicMouseDragProgress::SetValue);
}

void LevelLogicMouseDragProgress::Awake() {
    const auto d = static_cast<std::int32_t>(direction);
    if (d < 0 || d >= static_cast<std::int32_t>(directions.size())) {
        Logger::Warn("[LevelLogicMouseDragProgress] '" + GetName() + "' has no direction " + std::to_string(d) +
                     "; it follows Up.");
        direction = Direction::Up;
    }
}

void LevelLogicMouseDragProgress::SetValue(float v) {
    // Overshoot is dropped, not remembered: with a maximum of 1, dragging further leaves the value
    // at 1, and the first movement back lowers it at once.
    if (v < range.x)
        v = range.x;
    else if (v > range.y)
        v = range.y;
    value = v;
    valueChangeEvent.Invoke(value);
}

void LevelLogicMouseDragProgress::OnPointerDown(engine::PointerEventData&) { dragStartEvent.Invoke(value); }

void LevelLogicMouseDragProgress::OnDrag(engine::PointerEventData& eventData) {
    const engine::Vector2 m = eventData.delta;
    float change = 0;
    // With Left, speed 0.01 and a movement of (-10, 3) the dot product is 10 and the change 0.1;
    // the sideways 3 has no effect.
    if (m.Magnitude() > 1e-5f) change = engine::Vector2::Dot(m, directions[static_cast<size_t>(direction)]) * speed;
    SetValue(value + change);
}

void LevelLogicMouseDragProgress::OnPointerUp(engine::PointerEventData&) { dragEndEvent.Invoke(value); }

}  // namespace Tallmoor
