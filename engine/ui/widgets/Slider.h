#pragma once
// A value between minValue and maxValue (whole numbers if asked), set by code or by
// pressing and dragging along the slider. The fill rectangle's anchors stretch to the value
// (a filled image's fill amount takes it instead) and the handle's anchors sit at it, both
// inside their parents. Every change of value raises onValueChanged, unless made without
// notice; a value that is not a number is refused.
#include "engine/events/InspectorEvent.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_OBJECT(Slider, Selectable)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value's place between the bounds, 0 when they are equal.
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    float minValue() const { return minValue_; }
    void SetMinValue(float value);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    Direction direction() const { return direction_; }
    void SetDirection(Direction value);
    RectTransform* fillRect() const;
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const;
    void SetHandleRect(RectTransform* rect);

    InspectorEvent<float> onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // Slides follow the pointer at once, with no drag threshold.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    static void Bind(TypeBuilder<Slider>& b);

protected:
    void OnEnable() override;
    virtual void Set(float value, bool sendCallback);

private:
    float ClampValue(float value) const;
    bool MayDrag(const PointerEventData& eventData) const;
    void UpdateDrag(const PointerEventData& eventData);
    void UpdateVisuals();
    int Axis() const;
    bool Reversed() const;

    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Vector2 offset_;  // where in the handle the press took it
};

}  // namespace engine
