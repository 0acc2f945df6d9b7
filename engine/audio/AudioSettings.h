#pragma once
// The audio system's configuration and its reset. A reset applies a configuration and
// stops every source (their clips and settings stay, their positions go back to 0); it
// fails, changing nothing, when the configuration is not one the output can run, or
// when a test has asked it to fail.
#include <stdexcept>
#include <string>

namespace engine {

enum class AudioSpeakerMode {
    Mono = 1,
    Stereo = 2,
    Quad = 3,
    Surround = 4,
    Mode5point1 = 5,
    Mode7point1 = 6,
    Prologic = 7
};
const char* ToString(AudioSpeakerMode mode);

struct AudioConfiguration {
    AudioSpeakerMode speakerMode = AudioSpeakerMode::Stereo;
    // Samples per mix buffer: a power of two from 64 to 8192.
    int dspBufferSize = 1024;
    // From 8000 to 192000.
    int sampleRate = 48000;
    // At least 1; no more than numVirtualVoices.
    int numRealVoices = 32;
    int numVirtualVoices = 512;

    bool operator==(const AudioConfiguration&) const = default;
};

// What a failed reset throws; what() says why.
class AudioResetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioSettings {
public:
    static AudioConfiguration GetConfiguration();
    // Applies `config` and stops every source; throws AudioResetError on failure.
    static void Reset(const AudioConfiguration& config);
    // Successful resets since the fresh world.
    static int resetCount();
    // Why `config` cannot run; empty when it can.
    static std::string Validate(const AudioConfiguration& config);

    // Tests: every later reset fails with `message` until ClearResetFailure.
    static void FailResets(std::string message);
    static void ClearResetFailure();

    // Default configuration, no failure, count 0 (fresh world).
    static void ResetAll();
};

}  // namespace engine
