/*
 * Keeps the sound groups in one list, in the order they were added, and finds them by a linear
 * search on the name. An engine reset empties the list through the hook registered below.
 */
#include "framework/sound/Sound.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"

namespace framework {

namespace {

// Each group has its own allocation, so pointers from GetSoundGroup survive growth of the vector,
// but not Reset.
std::vector<std::unique_ptr<SoundGroup>>& Groups() {
    static std::vector<std::unique_ptr<SoundGroup>> groups;
    return groups;
}

[[maybe_unused]] const bool hooked = [] {
    engine::Engine::AddResetHook([] { Sound::Reset(); });
    return true;
}();

}  // namespace

// NaN becomes 0 because clamp would let it through; 1.5 becomes 1.
void SoundGroup::SetVolume(float value) { volume_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

bool Sound::AddSoundGroup(const std::string& soundGroupName) {
    if (soundGroupName.empty() || HasSoundGroup(soundGroupName)) return false;
    Groups().push_back(std::make_unique<SoundGroup>(soundGroupName));
    return true;
}

bool Sound::HasSoundGroup(const std::string& soundGroupName) { return GetSoundGroup(soundGroupName) != nullptr; }

SoundGroup* Sound::GetSoundGroup(const std::string& soundGroupName) {
    for (const auto& g : Groups()) {
        if (g->Name() == soundGroupName) return g.get();
    }
    return nullptr;
}

std::vector<SoundGroup*> Sound::GetAllSoundGroups() {
    std::vector<SoundGroup*> out;
    for (const auto& g : Groups()) out.push_back(g.get());
    return out;
}

int Sound::SoundGroupCount() { return static_cast<int>(Groups().size()); }

void Sound::Reset() { Groups().clear(); }

}  // namespace framework
