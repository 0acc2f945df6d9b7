/*
 * A pinch runs from the press that fills the pointer slots until a release leaves one empty, and
 * currentLength_ above 0 marks that time. The press fixes a base scale and a base distance, and
 * each drag event computes the scale anew from these two, so no error builds up between events.
 * Awake must run first, because it settles the target and stores the bounds and the scale for
 * Revert.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragScale.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/util/Mathf.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicMouseDragScale, "Tallmoor.LevelLogicMouseDragScale")

void LevelLogicMouseDragScale::Bind(engine::TypeBuilder<LevelLogicMouseDragScale>& b) {
    b.Field("target", &LevelLogicMouseDragScale::target)
        .Field("scaleRange", &LevelLogicMouseDragScale::scaleRange)
        .Field("scaleSpeed", &LevelLogicMouseDragScale::scaleSpeed)
        .Field("dragStartEvent", &LevelLogicMouseDragScale::dragStartEvent)
        .Field("dragEndEvent", &LevelLogicMouseDragScale::dragEndEvent);
    b.Method("Revert", &LevelLogicMouseDragScale::Revert);
}

void LevelLogicMouseDragScale::Awake() {
    if (!target) target = transform();
    initialScale_ = target->localScale();
    // The bounds are copied once here; OnDrag looks at scaleRange itself only to learn whether a
    // side is bounded.
    rangeMin_ = {scaleRange.x, scaleRange.x, scaleRange.x};
    rangeMax_ = {scaleRange.y, scaleRange.y, scaleRange.y};
    if (scaleSpeed == 0)
        Logger::Warn("[LevelLogicMouseDragScale] '" + GetName() + "' has scaleSpeed 0; it never pinches.");
}

void LevelLogicMouseDragScale::Revert() {
    if (engine::Transform* t = target.Get()) t->SetLocalScale(initialScale_);
}

void LevelLogicMouseDragScale::OnPointerDown(engine::PointerEventData& eventData) {
    mouses_.Set(eventData.pointerId, eventData.position);
    // Another press during a pinch must not replace the base, or the scale would jump.
    if (currentLength_ > 0 || mouses_.HasEmpty()) return;
    engine::Transform* t = target.Get();
    const float length = mouses_.Length();
    // Two fingers on one point, or a speed of 0, would divide by zero: no pinch.
    if (!t || !(length > 0) || scaleSpeed == 0) return;
    currentLength_ = length;
    currentScale_ = t->lossyScale() / scaleSpeed;
    dragStartEvent.Invoke();
}

void LevelLogicMouseDragScale::OnDrag(engine::PointerEventData& eventData) {
    if (mouses_.HasEmpty()) return;
    mouses_.Set(eventData.pointerId, eventData.position);
    engine::Transform* t = target.Get();
    if (!t || !(currentLength_ > 0)) return;
    const float r = mouses_.Length() / currentLength_;
    // Fingers going from 100 to 200 pixels apart give r = 2 and four times the base; at 50 pixels
    // it is a quarter.
    engine::Vector3 s = currentScale_ * (r * r * scaleSpeed);
    if (!engine::Mathf::Approximately(scaleRange.x, -1)) {
        s = {std::max(s.x, rangeMin_.x), std::max(s.y, rangeMin_.y), std::max(s.z, rangeMin_.z)};
    }
    // The upper bound is applied last, so it wins if the two bounds cross.
    if (!engine::Mathf::Approximately(scaleRange.y, -1)) {
        s = {std::min(s.x, rangeMax_.x), std::min(s.y, rangeMax_.y), std::min(s.z, rangeMax_.z)};
    }
    t->SetLocalScale(s);
}

void LevelLogicMouseDragScale::OnPointerUp(engine::PointerEventData& eventData) {
    mouses_.Remove(eventData.pointerId);
    // Releasing a finger that never became part of a pinch raises no end event, so each end event
    // follows a start event.
    if (engine::Mathf::Approximately(currentLength_, 0)) return;
    if (!mouses_.HasEmpty()) return;
    currentLength_ = 0;
    dragEndEvent.Invoke();
}

}  // namespace Tallmoor
