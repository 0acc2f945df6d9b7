/*
 * Fixes the numeric edge cases of Mathf: ties in rounding, conversions that do not fit an int,
 * tolerant comparison, and the results of the interpolation and wrapping helpers at their limits.
 * Each test calls pure functions on literal values, so no order or shared state matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/util/Mathf.h"

namespace engine::testing {
namespace {

// A tie goes to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up.
// 0.49999997f is the largest float below one half: adding 0.5 and flooring would give 1, because
// the sum itself rounds to 1.
TEST(Mathf, RoundsHalfToEven) {
    struct Case {
        float value;
        float rounded;
    };
    const Case cases[] = {
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {-0.5f, -0.0f},
        {-1.5f, -2.0f},
        {-2.5f, -2.0f},
        {2.4999998f, 2.0f},
        {2.5000002f, 3.0f},
        {-2.6f, -3.0f},
        {8388607.5f, 8388608.0f},
        {0.49999997f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Round(c.value), c.rounded) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
    }
    // EXPECT_EQ treats 0 and -0 as equal, so the sign of the zero needs its own check.
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
}

// Casting a float outside the int range is undefined in C++, so the limits and NaN have to be
// handled before the cast.
TEST(Mathf, IntConversionsSaturate) {
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
}

TEST(Mathf, ApproximatelyUsesARelativeTolerance) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // tolerance grows with size
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-38f));  // floor of 8 x Epsilon near zero
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-36f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
}

TEST(Mathf, EngineConventions) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    // Equal ends give 0 instead of a division by zero.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0.0f, 4.0f, 1.0f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.9f, 1.0f, 0.25f), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);
    // A negative input wraps upward to 1.5, where fmod would keep -0.5.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(5.0f, 2.0f), 1.0f);
    // The value turns back at 2, so 3 is one step into the return, at 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2.0f), 1.5f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
    EXPECT_EQ(Mathf::Max({1.0f, 7.0f, 3.0f}), 7.0f);
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::Atan2(1.0f, 1.0f) * Mathf::Rad2Deg, 45.0f);
}

}  // namespace
}  // namespace engine::testing
