#pragma once
// How a shown full-screen ad ended: the result texts of the native side, read ignoring case.
#include "game/sdk/facade/EnumNames.h"

namespace Ombrix {

enum class AdResult { COMPLETE = 0, FAIL = 1, REWARD = 2 };

template <>
struct EnumNames<AdResult> {
    static constexpr const char* TYPE = "AdResult";
    static constexpr std::array<const char*, 3> NAMES{"COMPLETE", "FAIL", "REWARD"};
};

}  // namespace Ombrix
