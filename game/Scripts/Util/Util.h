#pragma once
// Hit tests of a point against a polygon and a circle, in whatever units the caller's
// points are (a rectangle's local units for the interface).
#include <vector>

#include "engine/core/Math.h"

namespace Tallmoor {

class Util {
public:
    // Even-odd rule over the polygon closed from the last point back to the first; a
    // point on a left edge counts as inside, one on a right edge as outside. An empty
    // polygon holds nothing.
    static bool PolygonOverlap(const std::vector<engine::Vector2>& points, engine::Vector2 target);
    static bool PolygonOverlap(const std::vector<engine::Vector2>& points, float targetX, float targetY);

    // Strictly inside: a point on the circle is outside.
    static bool CircleOverlap(engine::Vector2 center, float radius, engine::Vector2 target);
    static bool CircleOverlap(engine::Vector2 center, float radius, float targetX, float targetY);
};

}  // namespace Tallmoor
