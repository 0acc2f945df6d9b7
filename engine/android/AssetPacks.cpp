/*
 * Passes pack requests to the phone's Java service and turns its integer codes into enumerators
 * and names. Each asynchronous call wraps the returned Java object in a shared request, which the
 * caller polls; nothing is cached there, so two reads in a row may differ. When a bundle request
 * is done without error, its folder is the key into one map that owns the bundles until the engine
 * resets.
 */
#include "engine/android/AssetPacks.h"

#include <array>
#include <map>

#include "engine/android/JavaClass.h"
#include "engine/android/JavaNames.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Engine.h"

namespace engine::android {

namespace {

// Indexed by enumerator position, so the order must match AssetPackError: code 6 is
// "NetworkError". The array's size is also the upper limit in AssetPackErrorOf.
constexpr std::array<const char*, 14> ERROR_NAMES = {
    "NoError",      "AppUnavailable", "PackUnavailable",     "InvalidRequest", "DownloadNotFound",    "ApiNotAvailable",
    "NetworkError", "AccessDenied",   "InsufficientStorage", "StoreNotFound",  "NetworkUnrestricted", "AppNotOwned",
    "Canceled",     "InternalError",
};
// The same rule for AssetPackStatus: code 7 is "WaitingForWifi".
constexpr std::array<const char*, 10> STATUS_NAMES = {
    "Unknown", "Pending",  "Downloading",    "Transferring", "Completed",
    "Failed",  "Canceled", "WaitingForWifi", "NotInstalled", "RequiresUserConfirmation",
};

JavaClass Service() { return JavaClass(JavaNames::ASSET_PACK_SERVICE); }

// Holds the bundles by pointer, so an address handed out stays valid while further folders are
// added.
std::map<std::string, std::unique_ptr<AssetBundle>>& Bundles() {
    static std::map<std::string, std::unique_ptr<AssetBundle>> bundles;
    return bundles;
}

// Runs during static initialization, which adds the reset hook without an install call. The
// variable exists only for that effect.
[[maybe_unused]] const bool hooked = [] {
    Engine::AddResetHook([] { AssetPacks::Reset(); });
    return true;
}();

}  // namespace

const char* ToString(AssetPackError error) {
    // A negative value becomes a huge unsigned one, so the single comparison below covers both
    // ends.
    const auto i = static_cast<std::size_t>(error);
    return i < ERROR_NAMES.size() ? ERROR_NAMES[i] : "InternalError";
}

const char* ToString(AssetPackStatus status) {
    const auto i = static_cast<std::size_t>(status);
    return i < STATUS_NAMES.size() ? STATUS_NAMES[i] : "Unknown";
}

AssetPackError AssetPackErrorOf(int code) {
    // Checked before the cast, so -1 and 14 both become InternalError and no enumerator outside
    // the list gets out.
    if (code < 0 || code >= static_cast<int>(ERROR_NAMES.size())) return AssetPackError::InternalError;
    return static_cast<AssetPackError>(code);
}

AssetPackStatus AssetPackStatusOf(int code) {
    if (code < 0 || code >= static_cast<int>(STATUS_NAMES.size())) return AssetPackStatus::Unknown;
    return static_cast<AssetPackStatus>(code);
}

bool AssetPackRequest::isDone() const { return request_.Call<bool>("isDone"); }
float AssetPackRequest::downloadProgress() const { return request_.Call<float>("getDownloadProgress"); }
AssetPackStatus AssetPackRequest::status() const { return AssetPackStatusOf(request_.Call<int>("getStatus")); }
AssetPackError AssetPackRequest::error() const { return AssetPackErrorOf(request_.Call<int>("getError")); }
void AssetPackRequest::AttemptCancel() const { request_.Call("attemptCancel"); }

bool AssetBundleRequest::isDone() const { return request_.Call<bool>("isDone"); }
float AssetBundleRequest::downloadProgress() const { return request_.Call<float>("getDownloadProgress"); }
AssetPackError AssetBundleRequest::error() const { return AssetPackErrorOf(request_.Call<int>("getError")); }

AssetBundle* AssetBundleRequest::assetBundle() const {
    // The error is asked for only once the request is done; until then the answer is no bundle.
    if (!isDone() || error() != AssetPackError::NoError) return nullptr;
    const auto folder = request_.Call<std::string>("getBundleFolder");
    // An empty folder means no bundle, and keeps an entry with an empty key out of the map.
    return folder.empty() ? nullptr : AssetPacks::BundleOf(folder);
}

bool AssetPackConfirmation::isDone() const { return operation_.Call<bool>("isDone"); }
AssetPackError AssetPackConfirmation::error() const { return AssetPackErrorOf(operation_.Call<int>("getError")); }
AssetPackConfirmationResult AssetPackConfirmation::result() const {
    const int code = operation_.Call<int>("getResult");
    if (code == 1) return AssetPackConfirmationResult::Accepted;
    if (code == 2) return AssetPackConfirmationResult::Denied;
    return AssetPackConfirmationResult::Unknown;
}

bool AssetPacks::IsPackDownloaded(const std::string& packName) {
    return Service().CallStatic<bool>("isPackDownloaded", packName);
}

std::shared_ptr<AssetPackRequest> AssetPacks::RetrieveAssetPackAsync(const std::string& packName) {
    return std::make_shared<AssetPackRequest>(Service().CallStatic<JavaObject>("retrieveAsync", packName));
}

std::shared_ptr<AssetBundleRequest> AssetPacks::LoadAssetBundleAsync(const std::string& packName) {
    return std::make_shared<AssetBundleRequest>(Service().CallStatic<JavaObject>("loadAssetBundle", packName));
}

std::shared_ptr<AssetPackConfirmation> AssetPacks::RequestToUseMobileDataAsync() {
    return std::make_shared<AssetPackConfirmation>(Service().CallStatic<JavaObject>("requestCellularDataConfirmation"));
}

AssetBundle* AssetPacks::BundleOf(const std::string& folder) {
    // The first request for a folder creates an empty slot, filled below; later ones get the same
    // pointer back.
    auto& slot = Bundles()[folder];
    if (!slot) {
        slot = std::make_unique<AssetBundle>(folder);
        slot->SetPath(folder);
    }
    return slot.get();
}

// Destroys the bundles, so pointers from BundleOf or assetBundle must not be kept across a reset.
void AssetPacks::Reset() { Bundles().clear(); }

}  // namespace engine::android
