/*
 * Checks the two point-in-shape helpers with tables of points whose answers hang on the comparison
 * used at the border. Each row goes through both overloads, the one taking a vector and the one
 * taking separate x and y, so the two cannot drift apart.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/Scripts/Util/Util.h"

namespace util_test {
namespace {

using engine::Vector2;
using Tallmoor::Util;

TEST(UtilTest, PolygonTestIsTheEvenOddRuleWithLessThan) {
    // Borders are half-open on both axes: a coordinate of 0 counts as inside and one of 10 as
    // outside, as the edge rows below show.
    const std::vector<Vector2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A concave "U": the notch between x 3 and 7 above y 4 is outside.
    const std::vector<Vector2> u{{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 4}, {3, 4}, {3, 10}, {0, 10}};
    const struct {
        const char* what;
        // Only a reference is held, so the vectors above must outlive the table.
        const std::vector<Vector2>& polygon;
        Vector2 point;
        bool inside;
    } cases[] = {
        {"centre", square, {5, 5}, true},
        {"right of it", square, {15, 5}, false},
        {"on the left edge", square, {0, 5}, true},
        {"on the right edge", square, {10, 5}, false},
        {"on the bottom edge", square, {5, 0}, true},
        {"on the top edge", square, {5, 10}, false},
        {"below", square, {5, -1}, false},
        {"left of it", square, {-1, 5}, false},
        {"in a leg of the U", u, {1, 8}, true},
        {"in the notch of the U", u, {5, 8}, false},
        {"under the notch", u, {5, 2}, true},
    };
    // For the U, a ray to the right from (5, 8) crosses the edges at x 7 and 10, an even count, so
    // it is outside; from (1, 8) it crosses 3, 7 and 10, so it is inside.
    for (const auto& c : cases) {
        EXPECT_EQ(Util::PolygonOverlap(c.polygon, c.point), c.inside) << c.what;
        EXPECT_EQ(Util::PolygonOverlap(c.polygon, c.point.x, c.point.y), c.inside) << c.what << " (x, y)";
    }
    // Degenerate input must give a plain false, without reading a vertex that does not exist.
    EXPECT_FALSE(Util::PolygonOverlap({}, Vector2{0, 0})) << "an empty polygon holds nothing";
    EXPECT_FALSE(Util::PolygonOverlap({{0, 0}}, Vector2{0, 0})) << "nor does a single point";
}

TEST(UtilTest, CircleTestIsStrictWithSquaresSummedInDouble) {
    const struct {
        const char* what;
        Vector2 center;
        float radius;
        Vector2 point;
        bool inside;
    } cases[] = {
        {"on the circle", {0, 0}, 5, {3, 4}, false},
        {"just inside", {0, 0}, 5, {3, 3.9f}, true},
        {"the centre", {0, 0}, 5, {0, 0}, true},
        {"moved centre", {10, -10}, 5, {13, -6}, false},
        {"moved centre, inside", {10, -10}, 5, {13, -6.1f}, true},
        // In float the squares sum to exactly 1; in double they stay below it.
        {"float would round onto the circle", {0, 0}, 1, {0.187f, 0.982359886f}, true},
        {"zero radius", {0, 0}, 0, {0, 0}, false},
    };
    // With radius 5, (3, 4) gives 9 + 16 = 25, which is not less than 25, while (3, 3.9) gives
    // about 24.21 and is inside. The same strictness makes a zero radius exclude even its own
    // centre.
    for (const auto& c : cases) {
        EXPECT_EQ(Util::CircleOverlap(c.center, c.radius, c.point), c.inside) << c.what;
        EXPECT_EQ(Util::CircleOverlap(c.center, c.radius, c.point.x, c.point.y), c.inside) << c.what << " (x, y)";
    }
}

}  // namespace
}  // namespace util_test
