#pragma once
// One test's group as kept in the A/B store.
#include <cstdint>

namespace Tallmoor {

struct ABSaveInfo {
    // The group was drawn on the device.
    bool IsLocalValue = false;
    // The group's value in its enumeration.
    std::int32_t ABValue = 0;
};

}  // namespace Tallmoor
