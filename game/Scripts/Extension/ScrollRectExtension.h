#pragma once
// Scroll view helpers: where a rectangle's centre is, and the scroll position that brings
// a target to the middle of the view.
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Tallmoor {

class ScrollRectExtension {
public:
    ScrollRectExtension() = delete;

    // The world position of the rectangle's centre, whatever its pivot: its local position
    // moved by ((0.5 - pivot.x) * width, (0.5 - pivot.y) * height), through its parent.
    static engine::Vector3 ClearPivotOffset(const engine::RectTransform& rect);

    // The normalized position, clamped to [0, 1] on each axis, that puts the target's centre
    // over the view's centre; the caller applies it. On an axis where the content is no
    // larger than the view there is nothing to scroll, and that axis keeps the current
    // position (clamped) instead of dividing by an empty or negative range. A scroll view
    // without content keeps its current position on both axes.
    static engine::Vector2 CenterPoint(const engine::ScrollRect& scrollRect, const engine::RectTransform& target);
};

}  // namespace Tallmoor
