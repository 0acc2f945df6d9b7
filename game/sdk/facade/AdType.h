#pragma once
// Kinds of ads; the name is the ad-type text of the native calls.
#include "game/sdk/facade/EnumNames.h"

namespace Ombrix {

enum class AdType { VIDEO = 0, INTERSTITIAL = 1, BANNER = 2, SPLASH = 3, NATIVE = 4, OTHER = 5 };

template <>
struct EnumNames<AdType> {
    static constexpr const char* TYPE = "AdType";
    static constexpr std::array<const char*, 6> NAMES{"VIDEO", "INTERSTITIAL", "BANNER", "SPLASH", "NATIVE", "OTHER"};
};

}  // namespace Ombrix
