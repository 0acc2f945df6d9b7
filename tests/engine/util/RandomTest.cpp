/*
 * Ties the random stream to its seed and checks the bounds of each range. The static Random and a
 * RandomSource are run side by side to show that one seed gives both the same values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/util/Random.h"

namespace engine::testing {
namespace {

TEST(Random, SeedGivesTheSameStreamEverywhere) {
    // std::mt19937 seeded 42 starts 1608637542, 3421126067 with every standard library;
    // the mapping on top of it is ours.
    RandomSource source(42);
    // 1608637542 % 100 is 42. The next check expects the second output, so Range must use exactly
    // one draw; value() keeps the top 24 bits of its own draw.
    EXPECT_EQ(source.Range(0, 100), 1608637542 % 100);
    EXPECT_EQ(source.value(), static_cast<float>(3421126067u >> 8) / 16777215.0f);

    Random::InitState(1234);
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) first.push_back(i % 2 ? Random::value() : static_cast<float>(Random::Range(-5, 5)));
    Random::InitState(1234);
    RandomSource twin(1234);
    // The replay must alternate int and float calls exactly as the recording did, or the draws
    // would no longer line up.
    for (int i = 0; i < 20; ++i) {
        const float again = i % 2 ? Random::value() : static_cast<float>(Random::Range(-5, 5));
        const float own = i % 2 ? twin.value() : static_cast<float>(twin.Range(-5, 5));
        EXPECT_EQ(again, first[static_cast<size_t>(i)]);
        EXPECT_EQ(own, first[static_cast<size_t>(i)]);
    }
}

// Integer ranges exclude the upper bound, while float ranges may reach it.
TEST(Random, RangesKeepTheirBounds) {
    RandomSource source(9);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int n = source.Range(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        seen.insert(n);
        const float f = source.Range(0.1f, 0.3f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 0.3f);
        const float v = source.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    // All of -2 to 2 must turn up; the fixed seed keeps this from varying between runs.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(source.Range(4, 4), 4);
    EXPECT_EQ(source.Range(4, 1), 4);
    // The width, 4294967295, does not fit an int, so it cannot be computed in int arithmetic.
    const int wide = source.Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

}  // namespace
}  // namespace engine::testing
