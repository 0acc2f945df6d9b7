#pragma once
// Easing curves for tweens: progress in [0, 1] to eased progress (Back and Elastic
// overshoot). Penner's equations, with the usual Back overshoot 1.70158 and Elastic
// period 0.3.
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutElastic,
};

float EaseValue(Ease ease, float t);

}  // namespace engine
