#pragma once
// World Euler angles as the levels author them. An object whose parents do not turn has
// exactly the angles it stores; recovering them from its rotation would fold 180 about y
// into other axes and add rounding, so turns read and write the stored ones there.
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace Tallmoor {

class LevelLogicEuler {
public:
    static engine::Vector3 Get(const engine::Transform& t);
    static void Set(engine::Transform& t, engine::Vector3 euler);
    // Component 0, 1 or 2 (x, y, z) of a vector.
    static float& On(engine::Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
    static float Of(engine::Vector3 v, int axis) { return On(v, axis); }

private:
    static bool ParentsTurn(const engine::Transform& t);
};

}  // namespace Tallmoor
