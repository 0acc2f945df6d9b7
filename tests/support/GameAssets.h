#pragma once
// Where the tests find the game's assets: the checkout's assets/ and, after it, the build
// folder's overlay of copied assets (the fonts), both under the same asset paths.
#include <filesystem>
#include <vector>

namespace testing_support {

// The checkout's assets/ folder (authored files only).
std::filesystem::path GameAssetsDir();
// The build folder's asset overlay.
std::filesystem::path AssetOverlayDir();
// The asset database roots of the game's assets: assets/, then the overlay.
std::vector<std::filesystem::path> GameAssetRoots();

}  // namespace testing_support
