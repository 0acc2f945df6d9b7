#pragma once
// Colour helpers; the hint views and play screens fade with SetAlpha.
#include "engine/core/Math.h"

namespace Tallmoor {

class ColorExtension {
public:
    ColorExtension() = delete;

    // The colour with its alpha replaced; the other channels stay as they are.
    static engine::Color SetAlpha(engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }
};

}  // namespace Tallmoor
