/*
 * The stretch is kept as signed pointer movement along one axis, and a drag rebuilds the size from
 * the base stored in OnEnable and that stretch. OnPointerDown works the stretch back out of the
 * present size, then OnDrag adds movement, clamps and writes. Without a target the start and end
 * events are still raised, but nothing is resized.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragRect.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/events/PointerEventData.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicMouseDragRect, "Tallmoor.LevelLogicMouseDragRect")

void LevelLogicMouseDragRect::Bind(engine::TypeBuilder<LevelLogicMouseDragRect>& b) {
    b.Field("target", &LevelLogicMouseDragRect::target)
        .Field("direction", &LevelLogicMouseDragRect::direction)
        .Field("range", &LevelLogicMouseDragRect::range)
        .Field("revertRect", &LevelLogicMouseDragRect::revertRect)
        .Field("dragStartEvent", &LevelLogicMouseDragRect::dragStartEvent)
        .Field("dragEndEvent", &LevelLogicMouseDragRect::dragEndEvent);
    b.Method("Revert", &LevelLogicMouseDragRect::Revert);
}

void LevelLogicMouseDragRect::OnEnable() {
    // The cast gives null on an object with a plain transform, which leads to the warning below.
    if (!target) target = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    if (engine::RectTransform* t = target.Get()) {
        initialSizeDelta = t->sizeDelta();
    } else if (!warned_) {
        warned_ = true;
        Logger::Warn("[LevelLogicMouseDragRect] '" + GetName() + "' has no rectangle to resize; it resizes nothing.");
    }
}

void LevelLogicMouseDragRect::Revert() {
    if (engine::RectTransform* t = target.Get()) t->SetSizeDelta(initialSizeDelta);
}

void LevelLogicMouseDragRect::OnPointerDown(engine::PointerEventData&) {
    dragStartEvent.Invoke();
    engine::RectTransform* t = target.Get();
    if (!t) return;
    // Where the size stands now, so a rectangle left stretched goes on from there.
    const engine::Vector2 size = t->sizeDelta();
    // This inverts the formula in OnDrag: for LEFT, a base width of 200 and a present width of 230
    // give -1 * 30 = -30, a movement of 30 pixels to the left.
    delta = Sense() * (Vertical() ? size.y - initialSizeDelta.y : size.x - initialSizeDelta.x);
}

void LevelLogicMouseDragRect::OnDrag(engine::PointerEventData& eventData) {
    engine::RectTransform* t = target.Get();
    if (!t) return;
    delta += Vertical() ? eventData.delta.y : eventData.delta.x;
    // The limits apply to signed movement, so growing towards LEFT or DOWN needs a negative
    // minimum. With both limits at 0 the size stays at its base.
    if (delta < static_cast<float>(range[0]))
        delta = static_cast<float>(range[0]);
    else if (delta > static_cast<float>(range[1]))
        delta = static_cast<float>(range[1]);
    engine::Vector2 size = t->sizeDelta();
    if (Vertical())
        size.y = initialSizeDelta.y + Sense() * delta;
    else
        size.x = initialSizeDelta.x + Sense() * delta;
    t->SetSizeDelta(size);
}

void LevelLogicMouseDragRect::OnPointerUp(engine::PointerEventData&) {
    // Listeners run before the size goes back, so they can still read the final one.
    dragEndEvent.Invoke();
    if (revertRect) Revert();
}

}  // namespace Tallmoor
