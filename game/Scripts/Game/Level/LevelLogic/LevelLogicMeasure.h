#pragma once
// The measures the checks and the device-input components share: the range rule (-1
// leaves a side open, both bounds inclusive), the turn of an angle into [0, 360), and the
// one warning of a reference a check needs but does not have.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Tallmoor {

struct LevelLogicMeasure {
    // A float bound counts as open when approximately -1.
    static bool InRange(float value, engine::Vector2 range);
    // `angle` modulo 360 with the dividend's sign, plus 360 when negative.
    static float Boundary(float angle);
    // An arc authored as whole degrees (from, to): both ends into [0, 360), rounded half to
    // even; returns the arc's length.
    static float MakeArc(std::array<std::int32_t, 2>& range);
    // Whether `angle` lies on the arc that starts at `from` and runs `length` degrees.
    static bool OnArc(float angle, float from, float length);
    // "[Type] 'name' has no <what>; <consequence>."
    static void WarnMissing(const engine::Component& check, const std::string& what);
};

}  // namespace Tallmoor
