/*
 * Decides whether a touch hits the image by turning the screen point into the rectangle's local
 * units and testing it against the polygon there.
 */
#include "game/Scripts/Component/Polygon/PolygonRawImage.h"

#include "engine/core/TypeBuilder.h"

#include "engine/ui/RectTransformUtility.h"
#include "game/Scripts/Util/Util.h"

namespace Tallmoor {

ENGINE_REGISTER(PolygonRawImage, "Tallmoor.PolygonRawImage")

void PolygonRawImage::Bind(engine::TypeBuilder<PolygonRawImage>& b) {
    b.Field("points", &PolygonRawImage::points).Field("pointRadius", &PolygonRawImage::pointRadius);
}

bool PolygonRawImage::Overlap(engine::Vector2 target) const { return Util::PolygonOverlap(points, target); }

bool PolygonRawImage::IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) {
    if (points.empty()) {
        return engine::RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
    }
    engine::Vector2 local;
    // The polygon is stored in local units, so the screen point has to be converted first; when
    // that fails, the touch misses.
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera,
                                                                          local)) {
        return false;
    }
    // With points set, no separate check against the rectangle is made.
    return Overlap(local);
}

}  // namespace Tallmoor
