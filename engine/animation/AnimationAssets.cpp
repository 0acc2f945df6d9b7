// Clip and controller files as assets: the asset database turns ".anim" and ".controller"
// files into AnimationClip and AnimatorController assets through these loaders.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"

namespace engine {
namespace {

template <class T>
AssetLoadResult Loaded(std::unique_ptr<T> asset, const std::string& problem) {
    if (!asset) return AssetLoadResult::Failed(AssetStatus::AssetError, problem);
    return AssetLoadResult::Loaded(std::move(asset));
}

[[maybe_unused]] const bool registered = [] {
    // The database names the file in its own warning; the parsers give the JSON path.
    AssetDatabase::RegisterLoader(".anim", [](const std::string& path, const std::string& bytes) {
        std::string problem;
        return Loaded(AnimationClip::Parse(bytes, path, &problem), problem);
    });
    AssetDatabase::RegisterLoader(".controller", [](const std::string& path, const std::string& bytes) {
        std::string problem;
        return Loaded(AnimatorController::Parse(bytes, path, &problem), problem);
    });
    return true;
}();

}  // namespace
}  // namespace engine
