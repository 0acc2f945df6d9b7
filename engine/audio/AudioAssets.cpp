// Clip files as assets: the asset database turns ".clip" files into AudioClip assets
// through this loader.
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

[[maybe_unused]] const bool registered = [] {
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
