/*
 * Fixes the int32 numbers behind the SDK's shared states, platforms and providers, and gives the
 * flag enumeration the operators that combine and test its values.
 */
#pragma once
// The enumerations the core SDK layer shares with its users.
#include <cstdint>

namespace Fernvale {

enum class ReturnState : std::int32_t { Normal = 0, Exit = 1, Refresh = 2, Error = 3 };

// Bit flags.
enum class EventPlatform : std::int32_t { Adjust = 1, Firebase = 2, UMeng = 4, Quorlan = 8 };

enum class Platform : std::int32_t { Android = 0, IOS = 1, Windows = 2, Other = 3 };

enum class AdsType : std::int32_t { Banner = 0, Interstitial = 1, RewardAd = 2 };

enum class AdsState : std::int32_t { Failed = -1, Shown = 0, Loaded = 1, Closed = 2, Rewarded = 3, Clicked = 4 };

enum class AccountProvider : std::int32_t {
    FirebaseGoogle = 0,
    FirebaseFacebook = 1,
    FirebaseApple = 2,
    FirebaseEmail = 3
};

enum class LoginState : std::int32_t { Successful = 0, Failed = 1, Cancel = 2 };

// Adjust | UMeng gives 5, which matches no enumerator, so a combined value must be tested flag by
// flag.
constexpr EventPlatform operator|(EventPlatform a, EventPlatform b) {
    return static_cast<EventPlatform>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
// Compare the result with EventPlatform{}: for the value 5, Firebase gives 0 and UMeng gives 4.
constexpr EventPlatform operator&(EventPlatform a, EventPlatform b) {
    return static_cast<EventPlatform>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

}  // namespace Fernvale
