#pragma once
// The game's ad kinds, apart from the SDK's own (Ombrix::AdType); the lower-cased name is
// the "type" of the ad analytics.
#include <string>

namespace Tallmoor {

enum class AdType { INTERSTITIAL = 0, REWARDED = 1, BANNER = 2, INTERNAL = 3 };

// "interstitial", "rewarded", "banner", "internal".
inline std::string AdTypeName(AdType type) {
    switch (type) {
        case AdType::INTERSTITIAL: return "interstitial";
        case AdType::REWARDED: return "rewarded";
        case AdType::BANNER: return "banner";
        case AdType::INTERNAL: return "internal";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace Tallmoor
