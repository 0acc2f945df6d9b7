#pragma once
// A keyframed float over time: linear or stepped between keys, or Hermite where both
// ends of a segment carry tangents. Outside its keys a curve holds its end values.
#include <optional>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes in value per second; a segment is Hermite when its left key has an out
    // tangent and its right key an in tangent.
    std::optional<float> inTangent;
    std::optional<float> outTangent;
};

enum class CurveInterpolation { Linear, Constant };

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation)
        : keys_(std::move(keys)), interpolation_(interpolation) {}

    // Keys must be in time order (the clip parser checks it).
    const std::vector<Keyframe>& keys() const { return keys_; }
    CurveInterpolation interpolation() const { return interpolation_; }
    float Evaluate(float time) const;
    // The last key's time; 0 for an empty curve.
    float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
    CurveInterpolation interpolation_ = CurveInterpolation::Linear;
};

}  // namespace engine
