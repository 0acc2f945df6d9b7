#pragma once
// A viewport over larger content that the player drags. The content is a child of the
// viewport (or of the scroll rect itself when no viewport is set) and moves by its anchored
// position. Clamped keeps the content covering the view; Elastic lets a drag pull it past
// the edge with growing resistance and brings it back once released, over about
// `elasticity` seconds; Unrestricted leaves it anywhere. There is no inertia: the content
// moves only while dragged or when set, and the velocity is always zero.
//
// Normalized positions run from 0 (content's left or bottom edge at the view's) to 1
// (right or top edge at the view's). When the content is no larger than the view on an
// axis there is nothing to scroll: content smaller than the view counts as spread over it
// from its pivot, the position reads 0 or 1, and setting it moves nothing (no division by
// the empty range). onValueChanged is raised in the late update of a frame in which the
// content or the view moved or changed size.
#include "engine/events/InspectorEvent.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/events/EventInterfaces.h"

namespace engine {

class RectTransform;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_OBJECT(ScrollRect, UIBehaviour)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const;
    void SetContent(RectTransform* content);
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType value) { movementType_ = value; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float value) { elasticity_ = value; }
    Vector2 velocity() const { return {}; }
    void StopMovement() {}

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    InspectorEvent<Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    static void Bind(TypeBuilder<ScrollRect>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* ViewRect() const;
    Bounds ViewBounds() const;
    // The content's rectangle in the view's units; on an axis where it is smaller than the
    // view it is widened to the view's size around its pivot.
    Bounds ContentBounds() const;
    // How far the content, moved by `delta`, would have to go back inside the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedOn(int axis) const;
    void SetNormalizedOn(int axis, float value);
    void SetContentAnchoredPosition(Vector2 position);
    void RememberState();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Bounds prevView_, prevContent_;
    Vector2 prevPosition_;
};

}  // namespace engine
