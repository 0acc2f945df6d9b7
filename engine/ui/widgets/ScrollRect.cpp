/*
 * Moves a content rectangle behind a view rectangle, by dragging or by normalized position, and
 * keeps it from resting past an edge unless movement is unrestricted. OnBeginDrag records where
 * pointer and content stand, OnDrag places the content relative to that, and after OnEndDrag
 * LateUpdate brings it back to the edge. Both rely on CalculateOffset, which compares ViewBounds
 * with ContentBounds in the view's local space. LateUpdate also compares the result with the state
 * kept by RememberState and raises onValueChanged when it differs.
 */
#include "engine/ui/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/util/Mathf.h"

namespace engine {

ENGINE_REGISTER(ScrollRect, "engine.ScrollRect")

namespace {

float& On(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float On(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a drag past the edge shows: less and less of it the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // Written this way round so that NaN is turned away along with zero and negative sizes, before
    // the division.
    if (!(viewSize > 0)) return 0;
    // Approaches viewSize but never reaches it. For a view of 100, a pull of 100 shows 100 * (1 -
    // 1 / 1.55), about 35.5. The sign keeps the direction.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

bool IsLeft(const PointerEventData& e) { return e.button == PointerEventData::InputButton::Left; }

}  // namespace

RectTransform* ScrollRect::content() const { return content_.Get(); }

void ScrollRect::SetContent(RectTransform* content) { content_ = content; }

RectTransform* ScrollRect::viewport() const { return viewport_.Get(); }

void ScrollRect::SetViewport(RectTransform* viewport) { viewport_ = viewport; }

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = ViewRect();
    if (!view) return {};
    const Rect r = view->rect();
    return {r.min(), r.max()};
}

// All four corners are taken into the view's space, so a scaled or rotated content is measured by
// the box around it as the view sees it.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* content = content_.Get();
    const RectTransform* view = ViewRect();
    if (!content || !view) return {};
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    Vector2 min{Mathf::Infinity, Mathf::Infinity}, max{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const Vector3& c : corners) {
        const Vector3 local = view->InverseTransformPoint(c);
        min = {std::min(min.x, local.x), std::min(min.y, local.y)};
        max = {std::max(max.x, local.x), std::max(max.y, local.y)};
    }
    const Bounds viewBounds = ViewBounds();
    Vector2 center = (min + max) * 0.5f;
    Vector2 size = max - min;
    const Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view is widened to the view's size, so it has no room to
        // scroll. The pivot decides where the extra goes: with height 40 in a view of 100 and
        // pivot y 1, the centre drops by 60 * 0.5 = 30, which keeps the top edge and adds all 60
        // below.
        const float excess = On(viewBounds.size(), axis) - On(size, axis);
        if (excess > 0) {
            On(center, axis) -= excess * (On(pivot, axis) - 0.5f);
            On(size, axis) = On(viewBounds.size(), axis);
        }
    }
    return {center - size * 0.5f, center + size * 0.5f};
}

// The correction that would bring the content back to the edge after a move by `delta`. With a
// view of 0..100 and content of 0..300, a delta of 20 leaves a gap at the low side and gives -20;
// a delta of -220 puts the high side at 80 and gives 20. Axes that do not scroll give 0, and so do
// gaps within 0.001.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType_ == MovementType::Unrestricted || !content_) return offset;
    const Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal_ : vertical_)) continue;
        On(c.min, axis) += On(delta, axis);
        On(c.max, axis) += On(delta, axis);
        const float maxOffset = On(view.max, axis) - On(c.max, axis);
        const float minOffset = On(view.min, axis) - On(c.min, axis);
        if (minOffset < -0.001f)
            On(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            On(offset, axis) = maxOffset;
    }
    return offset;
}

float ScrollRect::NormalizedOn(int axis) const {
    if (!content_) return 0;
    const Bounds view = ViewBounds(), c = ContentBounds();
    const float contentSize = On(c.size(), axis), viewSize = On(view.size(), axis);
    // Nothing to scroll: the content sits on one side of the view or fills it.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) {
        return On(view.min, axis) > On(c.min, axis) ? 1.0f : 0.0f;
    }
    // 0 when the low edges meet, 1 when the high edges do, so vertically 1 is the top. Content at
    // -50..250 in a view of 0..100 gives 50 / 200 = 0.25.
    return (On(view.min, axis) - On(c.min, axis)) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOn(int axis, float value) {
    RectTransform* content = content_.Get();
    if (!content || !std::isfinite(value)) return;
    const Bounds view = ViewBounds(), c = ContentBounds();
    const float hidden = On(c.size(), axis) - On(view.size(), axis);
    // The reverse of NormalizedOn: 0.25 with 200 hidden puts the low edge 50 below the view's. The
    // value is not clamped, so one outside 0..1 places the content past the edge.
    const float wantedMin = On(view.min, axis) - value * hidden;
    Vector2 position = content->anchoredPosition();
    const float target = On(position, axis) + wantedMin - On(c.min, axis);
    // Skips tiny moves, so setting the position that was just read does not nudge the content.
    if (std::fabs(On(position, axis) - target) <= 0.01f) return;
    On(position, axis) = target;
    content->SetAnchoredPosition(position);
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedOn(0), NormalizedOn(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    // One axis after the other; the second call measures the bounds again after the first has
    // moved the content.
    SetNormalizedOn(0, value.x);
    SetNormalizedOn(1, value.y);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOn(0); }

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedOn(0, value); }

float ScrollRect::verticalNormalizedPosition() const { return NormalizedOn(1); }

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedOn(1, value); }

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    const Vector2 current = content->anchoredPosition();
    // An axis that does not scroll keeps its present place, whatever the caller worked out for it.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (!(position == current)) content->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsLeft(eventData) || !IsActive() || !content_) return;
    pointerStart_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position, pointerStart_);
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !IsLeft(eventData) || !IsActive() || !content_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position, local)) return;
    // Measured from the start of the drag, not added up frame by frame, so no error builds up and
    // the content follows the pointer back from a pull.
    Vector2 position = contentStart_ + (local - pointerStart_);
    // Where the content would stand past the edge, and how much of that a pull shows.
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis) {
            // The offset has already put the content on the edge; this lets part of the pull show
            // again. Pulled 100 past the edge of a view of 100, the offset is -100 and the content
            // ends about 35.5 past it.
            if (On(offset, axis) != 0) On(position, axis) -= RubberDelta(On(offset, axis), On(viewSize, axis));
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (!IsLeft(eventData)) return;
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    const Vector2 offset = CalculateOffset({});
    // Left alone during a drag, where OnDrag decides how far past the edge the content may stand.
    if (!dragging_ && !(offset == Vector2{})) {
        Vector2 position = content->anchoredPosition();
        if (movementType_ == MovementType::Elastic) {
            const float dt = Time::unscaledDeltaTime();
            // The share of the way covered this frame: elasticity 0.1 and a frame of 0.02 s give
            // 0.2, so an offset of 50 shrinks to 40. An elasticity of 0 or less goes back at once.
            const float k = elasticity_ > 0 ? std::min(1.0f, dt / elasticity_) : 1.0f;
            for (int axis = 0; axis < 2; ++axis) {
                const float o = On(offset, axis);
                // Each step covers only a share of the rest, so the last 0.01 is closed in one go
                // to let the motion end.
                On(position, axis) += std::fabs(o * (1 - k)) < 0.01f ? o : o * k;
            }
        } else {
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    const Bounds view = ViewBounds(), c = ContentBounds();
    if (!(view == prevView_) || !(c == prevContent_) || !(content->anchoredPosition() == prevPosition_)) {
        // Remembered before the event, so a move made by a handler still differs from the stored
        // state and is reported in the next LateUpdate.
        RememberState();
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::RememberState() {
    prevView_ = ViewBounds();
    prevContent_ = ContentBounds();
    prevPosition_ = content_ ? content_->anchoredPosition() : Vector2{};
}

// Takes the present state as the starting point, so it is not itself reported as a change.
void ScrollRect::OnEnable() { RememberState(); }

// A drag cut off here does not resume: OnDrag ignores further movement until the next OnBeginDrag.
void ScrollRect::OnDisable() { dragging_ = false; }

void ScrollRect::Bind(TypeBuilder<ScrollRect>& b) {
    b.Field("content", &ScrollRect::content_)
        .Field("horizontal", &ScrollRect::horizontal_)
        .Field("vertical", &ScrollRect::vertical_)
        .Field("movementType", &ScrollRect::movementType_)
        .Field("elasticity", &ScrollRect::elasticity_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
    b.Method("set_horizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Method("set_verticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace engine
