#pragma once
// The base of every level component. It adds no field and no virtual operation: it marks
// a component as level behaviour, so a still copy of a level can strip all of them, and
// offers Scale for the conversion between screen pixels and local units.
#include <cstdint>

#include "engine/scene/Component.h"

namespace Tallmoor {

// Axis of a rotation or a measure.
enum class Axis : std::int32_t {
    X = 0,
    Y = 1,
    Z = 2,
};

// Turning sense of an animated rotation.
enum class Direction : std::int32_t {
    RECENTLY = 0,  // whichever way is shorter
    CLOCKWISE = 1,
    COUNTERCLOCKWISE = 2,
};

class LevelLogicBase : public engine::MonoBehaviour {
    ENGINE_OBJECT(LevelLogicBase, engine::MonoBehaviour)
public:
    // Screen pixels per local unit of this object: its world x scale over its own local x
    // scale, i.e. the product of all parents' x scales (chiefly the canvas scale factor).
    // Recomputed at every read; only x is used, for both axes. Pointer movements are
    // divided by it, authored offsets multiplied.
    float Scale() const;
};

}  // namespace Tallmoor
