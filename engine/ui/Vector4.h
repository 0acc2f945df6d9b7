#pragma once
// Four floats: sprite borders (left, bottom, right, top) and the like.
#include "engine/core/TypeRegistry.h"

namespace engine {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4&) const = default;
    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
};

// Authored as [x, y, z, w].
template <>
struct FieldCodec<Vector4> {
    static void Write(const Vector4& v, Json& out, FieldWriter& w);
    static void Read(Vector4& v, const Json& in, FieldReader& r);
};

}  // namespace engine
