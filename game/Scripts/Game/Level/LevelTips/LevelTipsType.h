#pragma once
// The hint kinds. Goal hint data and the play screens' hint tables carry them; no view reads
// them. Stored in templates as the integer value.
#include <cstdint>

namespace Tallmoor {

enum class LevelTipsType : std::int32_t {
    EMPTY = 0,
    CLICK = 1,
    DRAG = 2,
    SHOCK = 3,
    ROTATION = 4,
    VOLUME_UP = 5,
    TILT_LEFT = 6,
    PRESS = 7,
    ZOOM_IN = 8,
    ZOOM_OUT = 9,
    TILT_RIGHT = 10,
};

}  // namespace Tallmoor
