/*
 * One factor, currentScale_, drives all targets, and Refresh is the one place that writes it to
 * them. SetScale, Revert and the pinch each set the factor and then call Refresh. A pinch starts
 * when a press fills the pointer slots, fixes the factor and the finger distance as its base, and
 * ends when a release leaves a slot empty. Awake has to record the initial scales before the first
 * Refresh, which multiplies them.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragScales.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/util/Mathf.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicMouseDragScales, "Tallmoor.LevelLogicMouseDragScales")

void LevelLogicMouseDragScales::Bind(engine::TypeBuilder<LevelLogicMouseDragScales>& b) {
    b.Field("targets", &LevelLogicMouseDragScales::targets)
        .Field("scaleRange", &LevelLogicMouseDragScales::scaleRange)
        .Field("defaultScale", &LevelLogicMouseDragScales::defaultScale)
        .Field("scaleSpeed", &LevelLogicMouseDragScales::scaleSpeed)
        .Field("dragStartEvent", &LevelLogicMouseDragScales::dragStartEvent)
        .Field("dragEndEvent", &LevelLogicMouseDragScales::dragEndEvent);
    b.Method("SetScale", &LevelLogicMouseDragScales::SetScale)
        .Method("Revert", &LevelLogicMouseDragScales::Revert)
        .Method("Refresh", &LevelLogicMouseDragScales::Refresh);
}

void LevelLogicMouseDragScales::Awake() {
    if (targets.empty()) targets.emplace_back(transform());
    initialScales_.clear();
    // An empty reference still gets an entry, because Refresh pairs targets and scales by index.
    for (const auto& t : targets) initialScales_.push_back(t ? t->localScale() : engine::Vector3{1, 1, 1});
    currentScale_ = defaultScale;
    Refresh();
    if (scaleSpeed == 0) {
        Logger::Warn("[LevelLogicMouseDragScales] '" + GetName() + "' has scaleSpeed 0; it never pinches.");
    }
}

float LevelLogicMouseDragScales::Clamp(float value) const {
    if (value < scaleRange.x) return scaleRange.x;
    if (value > scaleRange.y) return scaleRange.y;
    return value;
}

void LevelLogicMouseDragScales::SetScale(float value) {
    currentScale_ = Clamp(value);
    Refresh();
}

void LevelLogicMouseDragScales::Revert() {
    // This goes back to the default factor, not to the one in force before the last pinch.
    currentScale_ = defaultScale;
    Refresh();
}

void LevelLogicMouseDragScales::Refresh() {
    // Targets added after Awake have no recorded scale, so the second limit leaves them alone and
    // keeps the index in range.
    for (size_t i = 0; i < targets.size() && i < initialScales_.size(); ++i) {
        // A target created at (2, 2, 1) with a factor of 0.5 ends at (1, 1, 0.5), keeping its
        // proportions.
        if (engine::Transform* t = targets[i].Get()) t->SetLocalScale(initialScales_[i] * currentScale_);
    }
}

void LevelLogicMouseDragScales::OnPointerDown(engine::PointerEventData& eventData) {
    mouses_.Set(eventData.pointerId, eventData.position);
    if (dragLength_ > 0 || mouses_.HasEmpty()) return;
    const float length = mouses_.Length();
    // Two fingers on one point, or a speed of 0, would divide by zero: no pinch.
    if (!(length > 0) || scaleSpeed == 0) return;
    dragScale_ = currentScale_ / scaleSpeed;
    dragLength_ = length;
    dragStartEvent.Invoke();
}

void LevelLogicMouseDragScales::OnDrag(engine::PointerEventData& eventData) {
    if (mouses_.HasEmpty()) return;
    mouses_.Set(eventData.pointerId, eventData.position);
    if (!(dragLength_ > 0)) return;
    const float r = mouses_.Length() / dragLength_;
    // The result comes from the pinch's base, not from the present factor, so a SetScale during a
    // pinch lasts only until the next drag event. With a base of 0.4 and fingers going from 100 to
    // 150 pixels apart, r is 1.5 and the factor 0.9 before the clamp.
    currentScale_ = Clamp(scaleSpeed * dragScale_ * r * r);
    Refresh();
}

void LevelLogicMouseDragScales::OnPointerUp(engine::PointerEventData& eventData) {
    mouses_.Remove(eventData.pointerId);
    if (engine::Mathf::Approximately(dragLength_, 0)) return;
    if (!mouses_.HasEmpty()) return;
    dragLength_ = 0;
    dragEndEvent.Invoke();
}

}  // namespace Tallmoor
