#pragma once
// The shake speed of one gyroscope poll. Refilled and raised again at the next poll.
#include <cstdint>

#include "game/tools/Event.h"

namespace Tallmoor {

class NativeSensorChangedEvent : public Event {
public:
    // Length of the user acceleration times the speed multiplier, rounded.
    std::int32_t Speed = 0;
};

}  // namespace Tallmoor
