#pragma once
// Screen points against rectangles. The canvas is an overlay, so a screen point meets a
// rectangle's plane along a ray straight into the screen; the camera is accepted for
// the usual signatures and always none.
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point in the rectangle's local units; false when the plane is seen edge-on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Camera* camera,
                                                   Vector2& localPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& localPoint) {
        return ScreenPointToLocalPointInRectangle(rect, screenPoint, nullptr, localPoint);
    }
    // The point on the rectangle's plane in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Camera* camera,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, Camera* camera = nullptr);
    // World positions are screen pixels on the overlay.
    static Vector2 WorldToScreenPoint(Camera* camera, Vector3 worldPoint);
};

}  // namespace engine
