#pragma once
// What a caller of the resource module hears back about one asset load.
#include <any>
#include <functional>
#include <string>

#include "engine/assets/Asset.h"
#include "framework/resource/LoadResourceStatus.h"

namespace framework {

using LoadAssetSuccessCallback =
    std::function<void(const std::string& assetName, engine::Asset* asset, float duration, const std::any& userData)>;
using LoadAssetFailureCallback = std::function<void(const std::string& assetName, LoadResourceStatus status,
                                                    const std::string& errorMessage, const std::any& userData)>;

struct LoadAssetCallbacks {
    LoadAssetSuccessCallback success;
    // Without one, a failure is a warning in the log.
    LoadAssetFailureCallback failure;
};

}  // namespace framework
