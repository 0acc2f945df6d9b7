#pragma once
// Where the tests find the game's assets: the checkout's assets/ and, after it, the build
// folder's overlay of copied assets (the fonts), both under the same asset paths.
#include <filesystem>
#include <vector>

namespace testing_support {

// The checkout's assets/ folder (authored files only).
inline std::filesystem::path GameAssetsDir() { return std::filesystem::path(TALLMOOR_SOURCE_DIR) / "assets"; }
// The build folder's asset overlay.
inline std::filesystem::path AssetOverlayDir() { return TALLMOOR_ASSET_OVERLAY_DIR; }
// The asset database roots of the game's assets: assets/, then the overlay.
inline std::vector<std::filesystem::path> GameAssetRoots() { return {GameAssetsDir(), AssetOverlayDir()}; }

}  // namespace testing_support
