/*
 * Stateless helpers for ranges and angles, built on wrapping an angle into one turn.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMeasure.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/util/Mathf.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

// The sides are judged apart: (-1, 5) accepts anything up to 5.
bool LevelLogicMeasure::InRange(float value, engine::Vector2 range) {
    const bool minOpen = engine::Mathf::Approximately(range.x, -1.0f);
    const bool maxOpen = engine::Mathf::Approximately(range.y, -1.0f);
    return (minOpen || value >= range.x) && (maxOpen || value <= range.y);
}

float LevelLogicMeasure::Boundary(float angle) {
    const float r = std::fmod(angle, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

float LevelLogicMeasure::MakeArc(std::array<std::int32_t, 2>& range) {
    const float from = static_cast<float>(range[0]);
    const float to = static_cast<float>(range[1]);
    range[0] = engine::Mathf::RoundToInt(Boundary(from));
    range[1] = engine::Mathf::RoundToInt(Boundary(to));
    // Taken from the authored ends, so -10 to 30 is stored as 350 and 30 with length 40.
    return Boundary(to - from);
}

// Measuring from the start lets an arc cross 0: from 350 with length 20, angle 5 is 15 along and
// fits, 340 is 350 along and does not.
bool LevelLogicMeasure::OnArc(float angle, float from, float length) {
    return Boundary(Boundary(angle) - from) <= length;
}

void LevelLogicMeasure::WarnMissing(const engine::Component& check, const std::string& what) {
    Logger::Warn("[" + check.GetType().ShortName() + "] '" + check.GetName() + "' has no " + what +
                 "; it gives no answer.");
}

}  // namespace Tallmoor
