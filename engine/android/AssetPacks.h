#pragma once
// The store's asset-pack delivery service, as the game sees it: whether a pack is on the
// device, a retrieval request per pack with its status, progress and error, the cellular
// data confirmation, and the asset bundle of an installed pack. Calls go to the phone's
// Java side (JavaNames::ASSET_PACK_SERVICE); a refusal by the phone reaches the caller as
// a JavaException. Main thread only.
#include <memory>
#include <string>

#include "engine/android/JavaObject.h"

namespace engine {
class AssetBundle;
}

namespace engine::android {

enum class AssetPackStatus {
    Unknown,
    Pending,
    Downloading,
    Transferring,
    Completed,
    Failed,
    Canceled,
    WaitingForWifi,
    NotInstalled,
    RequiresUserConfirmation,
};

enum class AssetPackError {
    NoError,
    AppUnavailable,
    PackUnavailable,
    InvalidRequest,
    DownloadNotFound,
    ApiNotAvailable,
    NetworkError,
    AccessDenied,
    InsufficientStorage,
    StoreNotFound,
    NetworkUnrestricted,
    AppNotOwned,
    Canceled,
    InternalError,
};

enum class AssetPackConfirmationResult { Unknown, Accepted, Denied };

// By name, as the codes are written ("NetworkError"); "InternalError" for a code outside.
const char* ToString(AssetPackError error);
const char* ToString(AssetPackStatus status);
// The phone's codes are the enumerators' positions; an unknown one is InternalError / Unknown.
AssetPackError AssetPackErrorOf(int code);
AssetPackStatus AssetPackStatusOf(int code);

// One retrieval of a pack. Reads go to the phone at each call.
class AssetPackRequest {
public:
    explicit AssetPackRequest(JavaObject request) : request_(std::move(request)) {}
    bool isDone() const;
    float downloadProgress() const;
    AssetPackStatus status() const;
    AssetPackError error() const;
    void AttemptCancel() const;

private:
    JavaObject request_;
};

// The asset bundle of an installed pack, on its way.
class AssetBundleRequest {
public:
    explicit AssetBundleRequest(JavaObject request) : request_(std::move(request)) {}
    bool isDone() const;
    float downloadProgress() const;
    AssetPackError error() const;
    // The bundle once done without error, else none; owned by AssetPacks until the world resets.
    AssetBundle* assetBundle() const;

private:
    JavaObject request_;
};

// The player's answer to the cellular data prompt.
class AssetPackConfirmation {
public:
    explicit AssetPackConfirmation(JavaObject operation) : operation_(std::move(operation)) {}
    bool isDone() const;
    AssetPackError error() const;
    AssetPackConfirmationResult result() const;

private:
    JavaObject operation_;
};

class AssetPacks {
public:
    static bool IsPackDownloaded(const std::string& packName);
    static std::shared_ptr<AssetPackRequest> RetrieveAssetPackAsync(const std::string& packName);
    static std::shared_ptr<AssetBundleRequest> LoadAssetBundleAsync(const std::string& packName);
    static std::shared_ptr<AssetPackConfirmation> RequestToUseMobileDataAsync();

    // The one bundle object of a pack folder (fresh world: none).
    static AssetBundle* BundleOf(const std::string& folder);
    static void Reset();
};

}  // namespace engine::android
