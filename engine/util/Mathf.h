/*
 * Gathers stateless float and int helpers that build on one another. Interpolation goes through
 * the clamps, PingPong through Repeat, and the rounding conversions to int all end in ToInt, which
 * handles the values a plain cast cannot. Since nothing is stored, calls need no order or locking.
 */
#pragma once
// Float maths with the phone engine's rules: rounding half to even, Sign(0) == 1,
// Approximately with a relative tolerance, conversions to int that saturate.
#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest normal float: phones run with denormals flushed to zero.
    static constexpr float Epsilon = 1.17549435E-38f;

    // The relative part scales with the larger magnitude: near 1000 the tolerance is about 0.001.
    // The Epsilon term keeps it above zero, so that 0 and 0 pass the strict comparison.
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // NaN fails both comparisons and is returned unchanged.
    static float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static int Clamp(int value, int min, int max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends give 0 instead of dividing by zero. A descending range works too: a = 10, b = 0,
    // value = 7.5 gives 0.25.
    static float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
    // The distance test comes first so that a step cannot overshoot: with target 10 and maxDelta
    // 3, 2 moves to 5, but 8 lands exactly on 10.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Floor rounds downwards, so negative input wraps from the top: Repeat(-1, 3) is -1 + 3 = 2.
    // The clamp absorbs rounding error at the ends.
    static float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }
    // Folds a period of twice the length: for t = 5 and length = 3, Repeat leaves 5 and the result
    // is 3 - 2 = 1.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }

    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // Half to even (2.5 -> 2, 3.5 -> 4), whatever the floating-point rounding mode.
    static float Round(float f) {
        if (!std::isfinite(f)) return f;
        const double d = f;
        const double floor = std::floor(d);
        const double diff = d - floor;  // exact: a float's fraction fits a double
        double result = floor;
        // On a tie, an odd floor moves up to the even neighbour: -2.5 has floor -3 and becomes -2.
        if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) result = floor + 1.0;
        // Restores the sign that a zero result loses, so -0.4 rounds to -0.
        return std::copysign(static_cast<float>(result), f);
    }
    static int RoundToInt(float f) { return ToInt(Round(f)); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static int FloorToInt(float f) { return ToInt(std::floor(f)); }
    static int CeilToInt(float f) { return ToInt(std::ceil(f)); }

    static float Abs(float f) { return std::fabs(f); }
    // Negates in unsigned arithmetic because negating INT_MIN as an int would overflow.
    static int Abs(int value) { return value < 0 ? static_cast<int>(0u - static_cast<unsigned>(value)) : value; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // Empty lists give 0.
    static float Min(std::initializer_list<float> values) {
        return values.size() == 0 ? 0.0f : std::min(values, [](float a, float b) { return a < b; });
    }
    static float Max(std::initializer_list<float> values) {
        return values.size() == 0 ? 0.0f : std::max(values, [](float a, float b) { return a < b; });
    }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

private:
    // Saturates like the phone's ARM conversion; NaN becomes 0 instead of undefined behaviour.
    static int ToInt(float f) {
        if (std::isnan(f)) return 0;
        // INT_MAX has no exact float, so the upper bound is 2^31 itself, tested with >=. The lower
        // bound -2^31 is a valid int and passes.
        if (f >= 2147483648.0f) return INT_MAX;
        if (f < -2147483648.0f) return INT_MIN;
        return static_cast<int>(f);
    }
};

}  // namespace engine
