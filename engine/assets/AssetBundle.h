#pragma once
// The assets of one installed asset pack: a folder laid out like the asset root, read
// under the same asset paths once the bundle is opened. Made by the pack service
// (engine/android/AssetPacks), which owns it.
#include <filesystem>
#include <string_view>

#include "engine/assets/AssetDatabase.h"

namespace engine {

class AssetBundle : public Asset {
    ENGINE_OBJECT(AssetBundle, Asset)
public:
    AssetBundle() = default;
    explicit AssetBundle(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    // Whether the pack holds a file at the asset path.
    bool Contains(std::string_view path) const;
    // The asset at `path` through the database's loaders (kept by the database, like any
    // other asset); NotExist for a path the pack does not hold.
    AssetResult LoadAsset(std::string_view path, const TypeInfo& type = TypeOf<Asset>());

private:
    std::filesystem::path folder_;
};

}  // namespace engine
