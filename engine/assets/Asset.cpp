/*
 * Registers the base asset types and names an asset after its file's stem.
 */
#include "engine/assets/Asset.h"

#include <filesystem>

#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(Asset, "engine.Asset")
ENGINE_REGISTER(TextAsset, "engine.TextAsset")

std::string Asset::GetName() const { return std::filesystem::path(path_).stem().string(); }

}  // namespace engine
