/*
 * Converts overlay screen points to points on a rectangle and back to world space. A
 * CanvasPlacement is built from the transform's world position, rotation and scale, and its
 * ScreenToLocal() does the projection that the other queries build on. The camera arguments are
 * ignored throughout.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/CanvasWalker.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

CanvasPlacement PlacementOf(const RectTransform& rt) {
    // Position and the axes depend on settled local positions, so new rectangles must be resolved
    // before they are read.
    RectTransform::FlushPending();
    CanvasPlacement p;
    // The axes straight from the rotation and scale: differences of far points lose digits.
    const Quaternion q = rt.rotation();
    const Vector3 s = rt.lossyScale();
    p.origin = rt.position();
    p.axisX = q * Vector3{s.x, 0, 0};
    p.axisY = q * Vector3{0, s.y, 0};
    p.axisZ = q * Vector3{0, 0, s.z};
    return p;
}

}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Camera*,
                                                              Vector2& localPoint) {
    localPoint = {};
    // A null rectangle reports false and leaves the point at zero.
    if (!rect) return false;
    return PlacementOf(*rect).ScreenToLocal(screenPoint, localPoint);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Camera*,
                                                              Vector3& worldPoint) {
    worldPoint = {};
    if (!rect) return false;
    const CanvasPlacement p = PlacementOf(*rect);
    Vector2 local;
    if (!p.ScreenToLocal(screenPoint, local)) return false;
    // The local point lies on the rectangle's plane, hence z 0; mapping it back yields the depth
    // the screen point lacks.
    worldPoint = p.TransformPoint({local.x, local.y, 0});
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    // Both are in pivot-relative local units, so rotation and scale are already accounted for.
    return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(Camera*, Vector3 worldPoint) { return {worldPoint.x, worldPoint.y}; }

}  // namespace engine
