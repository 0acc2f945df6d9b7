/*
 * Keeps a value inside its bounds and mirrors it in the anchors of the fill and the handle.
 * Changes by code or pointer end in Set, which clamps, stores, redraws and then notifies. A drag
 * runs the drawing backwards: the pointer becomes a fraction of the parent rectangle and then a
 * value. Both ways share Axis and Reversed, so they must agree on the direction. OnPointerDown has
 * to come before OnDrag, because it records the grab offset that the drag subtracts.
 */
#include "engine/ui/widgets/Slider.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/util/Mathf.h"

namespace engine {

ENGINE_REGISTER(Slider, "engine.Slider")

namespace {

float& On(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float On(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Anchors are fractions of the parent's rectangle, so a rectangle without such a parent cannot be
// placed and callers skip it.
RectTransform* ParentRect(const RectTransform* rt) {
    return rt && rt->parent() ? dynamic_cast<RectTransform*>(rt->parent()) : nullptr;
}

}  // namespace

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

// The result still passes through ClampValue: with bounds 0 to 10 and whole numbers on, 0.34 gives
// 3.4 and stores 3.
void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue_, maxValue_, value)); }

void Slider::SetMinValue(float value) {
    if (minValue_ == value || std::isnan(value)) return;
    minValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (maxValue_ == value || std::isnan(value)) return;
    maxValue_ = value;
    // Set returns early when the value still fits, but its place between the bounds has moved,
    // hence the separate redraw. With value 5 in 0 to 10, raising the maximum to 20 keeps 5 and
    // moves the handle from 0.5 to 0.25.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    if (wholeNumbers_ == value) return;
    wholeNumbers_ = value;
    // Switching whole numbers on rounds the current value at once, and raises the event if that
    // changes it.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction value) {
    direction_ = value;
    UpdateVisuals();
}

RectTransform* Slider::fillRect() const { return fillRect_.Get(); }

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

RectTransform* Slider::handleRect() const { return handleRect_.Get(); }

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    float v = Mathf::Clamp(value, minValue_, maxValue_);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

void Slider::Set(float value, bool sendCallback) {
    // NaN compares unequal to everything, so the equality test below could not stop it.
    if (std::isnan(value)) return;
    const float v = ClampValue(value);
    // Compared after clamping: asking for 12 when the value already sits at a maximum of 10 raises
    // no event.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    // Raised last, so listeners find the value and the visuals already up to date.
    if (sendCallback) onValueChanged.Invoke(v);
}

int Slider::Axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect_.Get(); fill && ParentRect(fill)) {
        Image* image = fill->gameObject()->GetComponent<Image>();
        Vector2 min{0, 0}, max{1, 1};
        // A filled image keeps its full anchors and shows the value by its fill amount. Otherwise
        // the anchors stretch from the starting end: at 0.25, left to right spans 0 to 0.25 and
        // right to left spans 0.75 to 1.
        if (image && image->type() == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else if (Reversed()) {
            On(min, axis) = 1 - n;
        } else {
            On(max, axis) = n;
        }
        fill->SetAnchorMin(min);
        fill->SetAnchorMax(max);
    }
    if (RectTransform* handle = handleRect_.Get(); handle && ParentRect(handle)) {
        Vector2 min{0, 0}, max{1, 1};
        // Both anchors meet at one point along the axis and still span the parent across it.
        On(min, axis) = On(max, axis) = Reversed() ? 1 - n : n;
        handle->SetAnchorMin(min);
        handle->SetAnchorMax(max);
    }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
    return IsActive() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The handle's parent is the track to measure against; the fill's parent serves when there is
    // no usable handle.
    RectTransform* area = ParentRect(handleRect_.Get());
    if (!area) area = ParentRect(fillRect_.Get());
    const int axis = Axis();
    if (!area) return;
    const Rect r = area->rect();
    const float size = On(r.size(), axis);
    // Written as a negation so that a NaN size is turned away along with zero and negative ones
    // before the division.
    if (!(size > 0)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, local)) return;
    local -= r.position();
    // On a track 200 long, a pointer at 150 with a grab offset of 10 gives 0.7, or 0.3 when
    // reversed.
    const float t = Mathf::Clamp01((On(local, axis) - On(offset_, axis)) / size);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Cleared on each accepted press, so a press beside the handle does not inherit the offset of
    // an earlier grab.
    offset_ = {};
    RectTransform* handle = handleRect_.Get();
    const Vector2 at = eventData.pointerPressRaycast.screenPosition;
    if (handle && ParentRect(handle) && RectTransformUtility::RectangleContainsScreenPoint(handle, at)) {
        // Grabbing the handle keeps it where it was grabbed instead of jumping to the pointer.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, at, local)) offset_ = local;
    } else {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

// Corrects value_ directly and not through Set, so enabling raises no onValueChanged. An authored
// NaN becomes the minimum.
void Slider::OnEnable() {
    Selectable::OnEnable();
    // Authored values may lie outside the authored bounds.
    if (!std::isnan(value_))
        value_ = ClampValue(value_);
    else
        value_ = ClampValue(minValue_);
    UpdateVisuals();
}

void Slider::Bind(TypeBuilder<Slider>& b) {
    b.Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_)
        .Field("direction", &Slider::direction_)
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged);
    b.Method("set_value", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Method("set_normalizedValue", &Slider::SetNormalizedValue);
}

}  // namespace engine
