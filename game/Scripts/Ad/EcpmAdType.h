#pragma once
// What the last show asked the adapter for: a video, or an interstitial (plain or in a
// video's place). The listener uses it to tell an SDK-served interstitial for a video.
namespace Tallmoor {

enum class EcpmAdType { NONE = 0, REWARDED = 1, INTERNAL = 2 };

}  // namespace Tallmoor
