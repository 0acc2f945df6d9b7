#pragma once
// The geometry a graphic hands to the renderer: vertices in the graphic's local units
// and triangles as index triples.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct UIVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Lower-left, upper-left, upper-right, lower-right; two triangles.
    void AddQuad(const UIVertex& ll, const UIVertex& ul, const UIVertex& ur, const UIVertex& lr) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(ll);
        vertices.push_back(ul);
        vertices.push_back(ur);
        vertices.push_back(lr);
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
};

}  // namespace engine
