#pragma once
// One sound group of the framework: a name with a mute flag and a volume that the
// sounds played through the group follow.
#include <string>

namespace framework {

class SoundGroup {
public:
    explicit SoundGroup(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    bool Mute() const { return mute_; }
    void SetMute(bool value) { mute_ = value; }
    // In [0, 1].
    float Volume() const { return volume_; }
    void SetVolume(float value);

private:
    std::string name_;
    bool mute_ = false;
    float volume_ = 1;
};

}  // namespace framework
