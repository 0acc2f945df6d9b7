/*
 * Works out the scroll position that centres a target in the view. The centres of both are found
 * in world space and brought into the scroll view's space, then their distance becomes a share of
 * the scrollable range on each axis.
 */
#include "game/Scripts/Extension/ScrollRectExtension.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/util/Mathf.h"

namespace Tallmoor {

namespace {

// One axis of the move: the current position shifted by the distance over the room there
// is to scroll; no room, no move.
float Centered(float current, float viewCenter, float targetCenter, float contentSize, float viewSize) {
    const float range = contentSize - viewSize;
    if (!(range > 0)) return engine::Mathf::Clamp01(current);
    // Content 1000 and view 400 leave a range of 600: a target 150 beyond the view's centre moves
    // 0.5 to 0.75, and one 450 beyond gives 1.25, clamped to 1.
    return engine::Mathf::Clamp01(current - (viewCenter - targetCenter) / range);
}

}  // namespace

engine::Vector3 ScrollRectExtension::ClearPivotOffset(const engine::RectTransform& rect) {
    // Rectangles built since the last layout pass have not placed themselves yet.
    engine::RectTransform::FlushPending();
    const engine::Rect r = rect.rect();
    const engine::Vector2 pivot = rect.pivot();
    // For a 200 by 100 rectangle with pivot (0, 1) the shift is (100, -50).
    const engine::Vector3 local =
        rect.localPosition() + engine::Vector3{(0.5f - pivot.x) * r.width, (0.5f - pivot.y) * r.height, 0};
    const engine::Transform* parent = rect.parent();
    return parent ? parent->TransformPoint(local) : local;
}

engine::Vector2 ScrollRectExtension::CenterPoint(const engine::ScrollRect& scrollRect,
                                                 const engine::RectTransform& target) {
    // Needed here too, as the scroll position is read before ClearPivotOffset gets to flush.
    engine::RectTransform::FlushPending();
    const engine::Vector2 current = scrollRect.normalizedPosition();
    const engine::RectTransform* content = scrollRect.content();
    const engine::RectTransform* view = scrollRect.viewport() ? scrollRect.viewport() : scrollRect.rectTransform();
    if (!content || !view) return {engine::Mathf::Clamp01(current.x), engine::Mathf::Clamp01(current.y)};

    const engine::Transform* space = scrollRect.transform();
    // The sizes below are in local units, so the distance must be as well; world units would give
    // a wrong share under a scaled canvas.
    const engine::Vector3 t = space->InverseTransformPoint(ClearPivotOffset(target));
    const engine::Vector3 v = space->InverseTransformPoint(ClearPivotOffset(*view));
    const engine::Vector2 contentSize = content->rect().size();
    const engine::Vector2 viewSize = view->rect().size();
    return {Centered(current.x, v.x, t.x, contentSize.x, viewSize.x),
            Centered(current.y, v.y, t.y, contentSize.y, viewSize.y)};
}

}  // namespace Tallmoor
