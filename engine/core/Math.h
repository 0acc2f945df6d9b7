/*
 * Small value types whose operations return new values, apart from the compound assignments.
 * Quaternion takes and returns angles in degrees and works inside with half angles in radians; its
 * products apply the right operand first. Rotating a vector and inverting rely on a quaternion of
 * unit length, which is the caller's to keep. Equality compares floats exactly, so two computed
 * results that differ in the last bit are unequal.
 */
#pragma once
// Vectors, rotations and colours in the engine's conventions (float, degrees,
// rotation order Z, then X, then Y).
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        const float m = Magnitude();
        // A length of 1e-5 or less is too small to divide by, so the result is then the zero
        // vector, not a unit one.
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Clamped so the result stays between the ends: t = 1.5 counts as 1, t = -0.2 as 0.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    // Explicit because it drops z, while the widening from Vector2 is implicit and sets z to 0.
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: (1,0,0) with (0,1,0) gives (0,0,1), and swapping them gives (0,0,-1).
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Composes rotations: (a * b) * v equals a * (b * v), so b turns v first. Swapping the
    // operands gives a different rotation in general.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v without building a matrix; needs a unit quaternion. For 90 degrees about Z, u =
    // (0,0,0.707), w = 0.707 and v = (1,0,0): t = (0,1.414,0), t * w = (0,1,0) and Cross(u, t) =
    // (-1,0,0), which sum to (0,1,0).
    Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // The conjugate, which equals the inverse only at unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }

    // Degrees; applied Z first, then X, then Y.
    static Quaternion Euler(Vector3 deg) {
        // Degrees to radians and halved in one factor, pi / 360, since a quaternion holds the sine
        // and cosine of half the angle: 90 becomes 0.785.
        constexpr float k = 3.14159265358979f / 360.0f;
        const float cx = std::cos(deg.x * k), sx = std::sin(deg.x * k);
        const float cy = std::cos(deg.y * k), sy = std::sin(deg.y * k);
        const float cz = std::cos(deg.z * k), sz = std::sin(deg.z * k);
        const Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
        return qy * qx * qz;
    }
    // Degrees in [0, 360).
    Vector3 EulerAngles() const {
        constexpr float r2d = 180.0f / 3.14159265358979f;
        // The sine of the X angle, the one matrix entry that depends on neither Y nor Z.
        const float sinX = 2.0f * (w * x - y * z);
        float ex, ey, ez;
        // With X within about 0.26 degrees of 90 or -90, Y and Z turn about the same axis and
        // can't be told apart. X snaps to the pole, Z is set to 0 and Y takes the whole turn:
        // Euler (90, 30, 10) reads back as (90, 20, 0), the same rotation.
        if (std::fabs(sinX) >= 0.99999f) {
            ex = std::copysign(90.0f, sinX);
            ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * r2d;
            ez = 0;
        } else {
            ex = std::asin(sinX) * r2d;
            ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * r2d;
            ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * r2d;
        }
        // fmod keeps the sign, so -30 stays negative and becomes 330. A tiny negative plus 360 can
        // round to 360 itself, and the last test turns that into 0 to keep the range half-open.
        auto wrap = [](float a) {
            a = std::fmod(a, 360.0f);
            if (a < 0) a += 360.0f;
            if (a >= 359.9999f) a = 0;
            return a;
        };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }
    // The axis may have any nonzero length above the Normalized threshold: 90 degrees about
    // (0,0,2) gives (0, 0, 0.707, 0.707).
    static Quaternion AngleAxis(float deg, Vector3 axis) {
        const float h = deg * 3.14159265358979f / 360.0f;
        const Vector3 n = axis.Normalized() * std::sin(h);
        return {n.x, n.y, n.z, std::cos(h)};
    }
    // Compares components, so q and its negation are unequal although they rotate alike.
    bool operator==(const Quaternion&) const = default;
};

struct Color {
    // Alpha starts at 1, so a default colour is opaque black, not clear.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
