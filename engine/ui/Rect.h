#pragma once
// An axis-aligned rectangle: position of its lower-left corner and its size.
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Inclusive of the lower edges, exclusive of the upper ones; a negative size counts
    // from the other side.
    constexpr bool Contains(Vector2 p) const {
        const float x0 = width < 0 ? x + width : x, x1 = width < 0 ? x : x + width;
        const float y0 = height < 0 ? y + height : y, y1 = height < 0 ? y : y + height;
        return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
    }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Authored as [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static void Write(const Rect& v, Json& out, FieldWriter& w);
    static void Read(Rect& v, const Json& in, FieldReader& r);
};

}  // namespace engine
