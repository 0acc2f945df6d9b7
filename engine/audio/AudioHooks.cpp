// The audio module's share of the engine frame, of the asset database and of a world reset.
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

[[maybe_unused]] const bool hooked = [] {
    // Before the updates: a script of this frame sees the position this frame has played to.
    // Real time, not game time: sound does not stop with the time scale.
    Engine::AddPhaseHook(EnginePhase::BeforeUpdate, [] { AudioSource::UpdateAll(Time::unscaledDeltaTime()); });
    Engine::AddResetHook([] {
        AudioSource::ResetAll();
        AudioSettings::ResetAll();
    });
    AssetDatabase::RegisterLoader(".clip", [](const std::string& path, const std::string& bytes) {
        std::string problem;
        auto clip = AudioClip::Parse(bytes, path, &problem);
        if (!clip) return AssetLoadResult::Failed(AssetStatus::AssetError, problem);
        return AssetLoadResult::Loaded(std::move(clip));
    });
    return true;
}();

}  // namespace
}  // namespace engine
