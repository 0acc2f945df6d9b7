#pragma once
// Transform helpers; the level components' editor outlines are drawn around CenterPoint.
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace Tallmoor {

class TransformExtension {
public:
    TransformExtension() = delete;

    // The world position plus the centre of the interface rectangle in the rectangle's own
    // units, with no scale or rotation applied; the world position alone for a transform
    // without a rectangle.
    static engine::Vector3 CenterPoint(const engine::Transform& transform);
};

}  // namespace Tallmoor
