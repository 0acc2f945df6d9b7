#pragma once
// The device rotation of one gyroscope poll. Refilled and raised again at the next poll.
#include <cstdint>

#include "game/tools/Event.h"

namespace Tallmoor {

class NativeOrientationChangedEvent : public Event {
public:
    // Whole degrees, 0 to 360; -1 while the phone lies flat.
    std::int32_t Rotation = 0;
};

}  // namespace Tallmoor
