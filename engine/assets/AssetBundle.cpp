/*
 * Gives access to one pack folder: a path is first checked against the folder, then loaded through
 * the shared database, which keeps the result.
 */
#include "engine/assets/AssetBundle.h"

#include <string>

#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(AssetBundle, "engine.AssetBundle")

bool AssetBundle::Contains(std::string_view path) const {
    const std::filesystem::path relative = std::filesystem::path(std::string(path)).lexically_normal();
    if (folder_.empty() || relative.empty() || relative.is_absolute()) return false;
    for (const auto& part : relative) {
        // After normalizing, ".." is left only at the front: "a/../b" has become "b", while "../b"
        // is refused.
        if (part == "..") return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(folder_ / relative, ec);
}

AssetResult AssetBundle::LoadAsset(std::string_view path, const TypeInfo& type) {
    if (!Contains(path)) {
        AssetResult r;
        r.status = AssetStatus::NotExist;
        r.message = "Asset '" + std::string(path) + "' is not in the asset pack at " + folder_.generic_string() + ".";
        return r;
    }
    // The pack's folder joins the roots, so its templates' own asset references resolve too.
    AssetDatabase::AddRoot(folder_);
    // Roots are searched in order, so a file at the same path in an earlier root wins.
    return AssetDatabase::LoadAsset(path, type);
}

}  // namespace engine
