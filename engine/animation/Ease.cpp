/*
 * Turns progress into eased progress with one closed formula per curve, keeping no state between
 * calls.
 */
#include "engine/animation/Ease.h"

#include <cmath>

#include "engine/util/Mathf.h"

namespace engine {

float EaseValue(Ease ease, float t) {
    constexpr float BACK = 1.70158f;
    constexpr float HALF_PI = Mathf::PI / 2;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * HALF_PI);
        case Ease::OutSine: return std::sin(t * HALF_PI);
        case Ease::InOutSine: return -0.5f * (std::cos(Mathf::PI * t) - 1);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        // The halves meet at t = 0.5, where both give 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            // u runs from -1 to 0 over this half; at t = 0.5 the result is 0.5, as in the first
            // half.
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        // Dips below zero first: t = 0.5 gives about -0.088.
        case Ease::InBack: return t * t * ((BACK + 1) * t - BACK);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((BACK + 1) * u + BACK) + 1;
        }
        case Ease::OutElastic: {
            if (t <= 0) return 0;
            // The formula alone would end near 1.0005, so the end is pinned.
            if (t >= 1) return 1;
            constexpr float PERIOD = 0.3f;
            return std::pow(2.0f, -10 * t) * std::sin((t - PERIOD / 4) * (2 * Mathf::PI) / PERIOD) + 1;
        }
    }
    // Reached only by a value outside the enumerators, treated as linear.
    return t;
}

}  // namespace engine
