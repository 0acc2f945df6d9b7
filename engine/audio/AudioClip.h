#pragma once
// A sound as the engine sees it: a name and a length. Nothing is decoded; playback is
// simulated by the sources that hold the clip.
//
// Clip file (".clip", JSON):
//   { "name": "bgm_home",   default: the file name without extension
//     "length": 12.5,       seconds, not negative
//     "frequency": 44100,   samples per second, default 44100
//     "channels": 2 }       default 2
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

class AudioClip : public Asset {
    ENGINE_OBJECT(AudioClip, Asset)
public:
    AudioClip() = default;
    AudioClip(std::string name, float length) : name_(std::move(name)), length_(length < 0 ? 0 : length) {}

    // The authored name, else the file name without extension.
    std::string GetName() const override;
    void SetName(std::string name) { name_ = std::move(name); }
    // Seconds.
    float length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds < 0 ? 0 : seconds; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Saturates: a clip file may give a length whose count is beyond an int.
    int samples() const {
        const double n = static_cast<double>(length_) * frequency_;
        return n < static_cast<double>(std::numeric_limits<int>::max()) ? static_cast<int>(n)
                                                                        : std::numeric_limits<int>::max();
    }

    // Reads a clip file; nullptr with `problem` set (the JSON path and what is wrong)
    // when it is malformed.
    static std::unique_ptr<AudioClip> Parse(std::string_view text, const std::string& path,
                                            std::string* problem = nullptr);

private:
    std::string name_;
    float length_ = 0;
    int frequency_ = 44100;
    int channels_ = 2;
};

}  // namespace engine
