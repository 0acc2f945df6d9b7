#pragma once
// Padding of a layout group, in the group's units.
#include "engine/core/TypeRegistry.h"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;

    static void Bind(RecordBuilder<RectOffset>& b);
};

}  // namespace engine
