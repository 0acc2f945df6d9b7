#pragma once
// Vector helpers.
#include "engine/core/Math.h"
#include "engine/util/Mathf.h"

namespace Tallmoor {

class VectorExtension {
public:
    VectorExtension() = delete;

    // Each component to the nearest integer, halves to the even neighbour (0.5 -> 0,
    // 1.5 -> 2, -2.5 -> -2).
    static engine::Vector3 Round(engine::Vector3 v) {
        return {engine::Mathf::Round(v.x), engine::Mathf::Round(v.y), engine::Mathf::Round(v.z)};
    }
};

}  // namespace Tallmoor
