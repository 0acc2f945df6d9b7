/*
 * Reads the music stream's current and maximum volume from Android's audio service and returns
 * their quotient. A maximum of zero or less gives 0, with a warning held back by a flag that every
 * call shares.
 */
#include "game/Scripts/Util/NativeCaller.h"

#include <atomic>

#include "engine/android/Activity.h"
#include "engine/core/Engine.h"
#include "engine/util/Format.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

namespace {

// AudioManager.STREAM_MUSIC
constexpr int STREAM_MUSIC = 3;

// The volume is polled every second; one warning about a bad maximum is enough.
std::atomic<bool> warnedMaxVolume{false};
// The constant exists to run the lambda during static initialization. After an engine reset the
// next bad maximum is logged again.
[[maybe_unused]] const bool resetReady = [] {
    engine::Engine::AddResetHook([] { warnedMaxVolume.store(false); });
    return true;
}();

}  // namespace

float NativeCaller::GetVolume() {
    using engine::android::JavaObject;
    using engine::android::RequireObject;
    const JavaObject activity = RequireObject(engine::android::CurrentActivity(), "current activity");
    const JavaObject audio = RequireObject(activity.Call<JavaObject>("getSystemService", "audio"), "audio service");
    const int volume = audio.Call<int>("getStreamVolume", STREAM_MUSIC);
    const int maxVolume = audio.Call<int>("getStreamMaxVolume", STREAM_MUSIC);
    if (maxVolume <= 0) {
        // exchange sets the flag and returns its old value in one step, so two threads arriving
        // together cannot both log.
        if (!warnedMaxVolume.exchange(true)) {
            Logger::Warn(engine::Format(
                "[NativeCaller] Music stream reports a maximum volume of {0}; reading the volume as 0.", maxVolume));
        }
        return 0.0f;
    }
    // Both sides are converted first, since 7 / 15 in int would give 0 and not about 0.47.
    return static_cast<float>(volume) / static_cast<float>(maxVolume);
}

}  // namespace Tallmoor
