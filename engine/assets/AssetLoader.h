#pragma once
// What the asset database's loaders give back: one loader per file extension or per
// requested type turns a file's bytes into an asset.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

// Why a load gave no asset.
enum class AssetStatus { Success, NotExist, TypeError, AssetError };
const char* ToString(AssetStatus status);

// A loader's answer: the new asset, or a status and a message saying what is wrong.
struct AssetLoadResult {
    std::unique_ptr<Asset> asset;
    AssetStatus status = AssetStatus::AssetError;
    std::string message;

    static AssetLoadResult Loaded(std::unique_ptr<Asset> asset) {
        AssetLoadResult r;
        r.asset = std::move(asset);
        r.status = AssetStatus::Success;
        return r;
    }
    static AssetLoadResult Failed(AssetStatus status, std::string message) {
        AssetLoadResult r;
        r.status = status;
        r.message = std::move(message);
        return r;
    }
};

// `path` is the asset path ("Assets/..."), `bytes` the whole file. Runs on the main thread;
// may throw (the database turns it into an asset error).
using AssetLoader = std::function<AssetLoadResult(const std::string& path, const std::string& bytes)>;

}  // namespace engine
