/*
 * Builds the asset paths from two compile-time macros, listing the source tree's folder ahead of
 * the overlay.
 */
#include "tests/support/GameAssets.h"

namespace testing_support {

std::filesystem::path GameAssetsDir() { return std::filesystem::path(TALLMOOR_SOURCE_DIR) / "assets"; }

std::filesystem::path AssetOverlayDir() { return TALLMOOR_ASSET_OVERLAY_DIR; }

std::vector<std::filesystem::path> GameAssetRoots() { return {GameAssetsDir(), AssetOverlayDir()}; }

}  // namespace testing_support
