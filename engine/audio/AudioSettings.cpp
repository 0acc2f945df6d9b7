/*
 * Keeps one process-wide audio configuration and replaces it only through a checked reset. Reset
 * refuses before it touches anything, then stores the configuration, counts the reset and stops
 * the sources. A failure message planted by a test lives in the same state and blocks resets until
 * it is cleared.
 */
#include "engine/audio/AudioSettings.h"

#include <optional>

#include "engine/audio/AudioSource.h"

namespace engine {

namespace {

struct State {
    AudioConfiguration config;
    int resets = 0;
    // Set means that resets fail; even an empty message counts, since presence is what Reset
    // tests.
    std::optional<std::string> failure;
};

// Created on first use, so it is ready even for calls made during static initialisation.
State& Current() {
    static State state;
    return state;
}

// A power of two has a single bit set, which n - 1 clears: 1024 & 1023 is 0, but 1000 & 999 is
// 992.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

const char* ToString(AudioSpeakerMode mode) {
    switch (mode) {
        case AudioSpeakerMode::Mono: return "Mono";
        case AudioSpeakerMode::Stereo: return "Stereo";
        case AudioSpeakerMode::Quad: return "Quad";
        case AudioSpeakerMode::Surround: return "Surround";
        case AudioSpeakerMode::Mode5point1: return "Mode5point1";
        case AudioSpeakerMode::Mode7point1: return "Mode7point1";
        case AudioSpeakerMode::Prologic: return "Prologic";
    }
    return "Unknown";
}

AudioConfiguration AudioSettings::GetConfiguration() { return Current().config; }

// Returns the first problem found, so a configuration with several faults reports only one.
std::string AudioSettings::Validate(const AudioConfiguration& c) {
    // An enum can hold a number cast from outside its enumerators, hence the range test.
    const int mode = static_cast<int>(c.speakerMode);
    if (mode < 1 || mode > 7) return "unknown speaker mode " + std::to_string(mode);
    if (!IsPowerOfTwo(c.dspBufferSize) || c.dspBufferSize < 64 || c.dspBufferSize > 8192)
        return "DSP buffer size " + std::to_string(c.dspBufferSize) + " is not a power of two from 64 to 8192";
    if (c.sampleRate < 8000 || c.sampleRate > 192000)
        return "sample rate " + std::to_string(c.sampleRate) + " is outside 8000 to 192000";
    if (c.numRealVoices < 1) return "at least one real voice is needed";
    if (c.numVirtualVoices < c.numRealVoices) return "fewer virtual voices than real voices";
    return {};
}

void AudioSettings::Reset(const AudioConfiguration& config) {
    State& s = Current();
    // The planted failure wins over validation, so its message is thrown whatever the
    // configuration. Both checks precede the first write, which leaves the old configuration and
    // count intact on a throw.
    if (s.failure) throw AudioResetError(*s.failure);
    if (const std::string problem = Validate(config); !problem.empty()) throw AudioResetError(problem);
    s.config = config;
    ++s.resets;
    // The output is rebuilt: whatever was sounding is cut off.
    AudioSource::StopAll();
}

int AudioSettings::resetCount() { return Current().resets; }

void AudioSettings::FailResets(std::string message) { Current().failure = std::move(message); }

void AudioSettings::ClearResetFailure() { Current().failure.reset(); }

// Replaces the whole state, so a field added to State is reset too. Sources are not stopped here.
void AudioSettings::ResetAll() { Current() = State{}; }

}  // namespace engine
