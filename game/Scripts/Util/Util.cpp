/*
 * Tests whether a point lies in a polygon or a circle; the vector overloads hand their coordinates
 * to the float ones, which do the arithmetic and keep no state.
 */
#include "game/Scripts/Util/Util.h"

#include <cstddef>

namespace Tallmoor {

bool Util::PolygonOverlap(const std::vector<engine::Vector2>& points, engine::Vector2 target) {
    return PolygonOverlap(points, target.x, target.y);
}

bool Util::PolygonOverlap(const std::vector<engine::Vector2>& points, float targetX, float targetY) {
    bool inside = false;
    const std::size_t count = points.size();
    // j trails i and starts at the last point, so the first pass tests the closing edge. With no
    // points count - 1 wraps around, but the body never runs.
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const engine::Vector2 pi = points[i];
        const engine::Vector2 pj = points[j];
        // The ends must lie on different sides of targetY, so a horizontal edge is skipped and the
        // divisor below is not zero.
        const bool crosses = (targetY < pi.y && !(targetY < pj.y)) || (targetY < pj.y && !(targetY < pi.y));
        if (crosses && targetX < (pj.x - pi.x) / (pj.y - pi.y) * (targetY - pi.y) + pi.x) inside = !inside;
    }
    return inside;
}

bool Util::CircleOverlap(engine::Vector2 center, float radius, engine::Vector2 target) {
    return CircleOverlap(center, radius, target.x, target.y);
}

bool Util::CircleOverlap(engine::Vector2 center, float radius, float targetX, float targetY) {
    // Differences in float as the phone takes them; the squares are summed in double.
    const float dx = targetX - center.x;
    const float dy = targetY - center.y;
    const double sum = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    // Comparing squares needs no root; a negative radius acts like its positive value.
    return sum < static_cast<double>(radius) * radius;
}

}  // namespace Tallmoor
