#pragma once
// The groups of the ad-loading comparison "new_adcompare_20250826".
#include <array>

#include "game/Scripts/AbTest/AbTestMgr.h"

namespace Tallmoor {

enum class AbTest20250826 { A = 0, B = 1 };

template <>
struct AbTestGroups<AbTest20250826> {
    static constexpr std::array VALUES{AbTest20250826::A, AbTest20250826::B};
};

}  // namespace Tallmoor
