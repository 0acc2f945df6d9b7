/*
 * Samples a keyframed curve: times outside the keys get the end values, and times inside are
 * placed between their two neighbouring keys and blended.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; keys of equal time make a jump, the later one wins.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (time - a.time) / span;
    if (a.outTangent && b.inTangent) {
        const float s2 = s * s, s3 = s2 * s;
        // The tangents are slopes per second while s runs from 0 to 1, so each is scaled by span.
        // Both tangents together override the interpolation mode, even Constant.
        return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * *a.outTangent +
               (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * *b.inTangent;
    }
    if (interpolation_ == CurveInterpolation::Constant) return a.value;
    return a.value + (b.value - a.value) * s;
}

}  // namespace engine
