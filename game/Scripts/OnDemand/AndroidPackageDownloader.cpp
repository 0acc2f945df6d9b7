/*
 * Fetches Android asset packs and reports progress and the outcome through callbacks.
 * StartDownload stores one request per pack name in _downloadRequests and starts MonitorDownload
 * on the runner, which polls that request frame by frame. The map, guarded by _lockObject, also
 * carries cancellation: a monitor whose request is no longer the stored one ends silently, so a
 * cancelled download gets no onComplete call.
 */
#include "game/Scripts/OnDemand/AndroidPackageDownloader.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/util/Format.h"
#include "game/Scripts/SingleManager/Track.h"

namespace Tallmoor {

using engine::android::AssetPackConfirmationResult;
using engine::android::AssetPackError;
using engine::android::AssetPacks;
using engine::android::AssetPackStatus;

bool AndroidPackageDownloader::IsDownloaded(const std::string& name) {
    try {
        return AssetPacks::IsPackDownloaded(name);
    } catch (const std::exception& e) {
        engine::Log::Error("Error checking download status for " + name + ": " + e.what());
        // A failed query counts as not downloaded, so StartDownload goes on to request the pack.
        return false;
    }
}

void AndroidPackageDownloader::StartDownload(const std::string& name, OnComplete onComplete, OnProgress onProgress) {
    std::lock_guard lock(_lockObject);
    if (IsDownloaded(name)) {
        // A pack already present is reported inside this call, with no request stored and no
        // monitor started.
        if (onComplete) onComplete(true);
        return;
    }
    try {
        // Dropping the earlier request first makes its monitor stop at its next check, so one pack
        // never has two monitors reporting.
        CancelDownloadInternal(name);
        engine::Behaviour* runner = runner_.Get();
        if (!runner) throw std::runtime_error("the on-demand manager is gone");
        Request request = AssetPacks::RetrieveAssetPackAsync(name);
        // Must be stored before the coroutine starts, since the monitor's first check ends it when
        // the request is not in the map.
        _downloadRequests[name] = request;
        // onComplete is copied because the catch block may still need it; onProgress is not used
        // again and can be moved.
        runner->StartCoroutine(MonitorDownload(name, request, onComplete, std::move(onProgress)));
    } catch (const std::exception& e) {
        engine::Log::Error("Error starting download for " + name + ": " + e.what());
        _downloadRequests.erase(name);
        if (onComplete) onComplete(false);
    }
}

void AndroidPackageDownloader::CancelDownload(const std::string& name) {
    std::lock_guard lock(_lockObject);
    CancelDownloadInternal(name);
}

// Gives 0 for a pack with no stored request, which includes one that has finished, as the monitor
// removes the entry at the end.
float AndroidPackageDownloader::GetDownloadProgress(const std::string& name) {
    std::lock_guard lock(_lockObject);
    const auto it = _downloadRequests.find(name);
    if (it == _downloadRequests.end()) return 0;
    try {
        return it->second->downloadProgress();
    } catch (const std::exception& e) {
        engine::Log::Error("Error reading download progress for " + name + ": " + e.what());
        return 0;
    }
}

void AndroidPackageDownloader::Cleanup() {
    std::lock_guard lock(_lockObject);
    // CancelDownloadInternal erases from the map, which would invalidate the iterator of a loop
    // running over the map itself.
    const auto copy = _downloadRequests;
    for (const auto& [name, request] : copy) CancelDownloadInternal(name);
    _downloadRequests.clear();
}

void AndroidPackageDownloader::CleanupRequest(const std::string& name) {
    std::lock_guard lock(_lockObject);
    _downloadRequests.erase(name);
}

// Takes no lock of its own; its callers hold _lockObject. The entry is erased even when the cancel
// attempt throws, so the monitor stops either way.
void AndroidPackageDownloader::CancelDownloadInternal(const std::string& name) {
    const auto it = _downloadRequests.find(name);
    if (it == _downloadRequests.end()) return;
    try {
        if (!it->second->isDone()) it->second->AttemptCancel();
    } catch (const std::exception& e) {
        engine::Log::Error("Error canceling download for " + name + ": " + e.what());
    }
    _downloadRequests.erase(name);
}

bool AndroidPackageDownloader::IsStored(const std::string& name, const Request& request) {
    std::lock_guard lock(_lockObject);
    const auto it = _downloadRequests.find(name);
    // Compares the request as well as the name, because after a restart the same name holds a
    // different request.
    return it != _downloadRequests.end() && it->second == request;
}

// Arguments are taken by value since the coroutine runs on after StartDownload returns. It ends
// when the request is replaced, is done, is refused mobile data, or runs into a time limit.
engine::Routine AndroidPackageDownloader::MonitorDownload(std::string name, Request request, OnComplete onComplete,
                                                          OnProgress onProgress) {
    float totalTime = 0;
    float lastProgress = 0;
    float timeSinceLastProgress = 0;
    bool progressSeen = false;
    for (;;) {
        // A request that was cancelled or replaced (a forced restart) is no longer this
        // monitor's business: the pack's entry and its callback belong to the new one.
        if (!IsStored(name, request)) co_return;
        if (request->isDone()) {
            // The entry goes before the callback runs: if onComplete starts the same pack again, a
            // later cleanup by name would remove the new request.
            CleanupRequest(name);
            const bool success = request->error() == AssetPackError::NoError;
            if (onComplete) onComplete(success);
            if (success) RecordDownloadSuccess(name, totalTime);
            co_return;
        }
        // Adds one frame per pass of the outer loop, so the frames spent waiting for the mobile
        // data answer below do not use up TOTAL_TIMEOUT.
        totalTime += engine::Time::deltaTime();

        if (request->status() == AssetPackStatus::WaitingForWifi) {
            const auto confirmation = AssetPacks::RequestToUseMobileDataAsync();
            // Polled here rather than by a waiting condition: the compiler frees a shared
            // handle captured in the awaited expression twice.
            do {
                co_await engine::NextFrame();
            } while (!confirmation->isDone());
            // The download may have been cancelled or restarted while the question was open, so
            // ownership is checked again before any callback.
            if (!IsStored(name, request)) co_return;
            if (confirmation->error() != AssetPackError::NoError ||
                confirmation->result() != AssetPackConfirmationResult::Accepted) {
                CleanupRequest(name);
                if (onComplete) onComplete(false);
                co_return;
            }
        }

        const float progress = request->downloadProgress();
        // Compared with the last reported value, not the previous frame's, so small steps add up
        // until together they pass PROGRESS_EPSILON.
        if (std::fabs(progress - lastProgress) > PROGRESS_EPSILON) {
            lastProgress = progress;
            timeSinceLastProgress = 0;
            progressSeen = true;
            if (onProgress) onProgress(progress);
        } else if (progressSeen) {
            timeSinceLastProgress += engine::Time::deltaTime();
        }

        // The stall limit applies only once some progress has been seen; before that, a slow start
        // is bounded by TOTAL_TIMEOUT alone.
        if ((progressSeen && timeSinceLastProgress >= STALL_TIMEOUT) || totalTime >= TOTAL_TIMEOUT) {
            CleanupRequest(name);
            if (onComplete) onComplete(false);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void AndroidPackageDownloader::RecordDownloadSuccess(const std::string& name, float duration) {
    // Errors are logged and kept here so that a tracking failure does not reach the monitor
    // coroutine. A duration of 12.34 is sent as 12.3.
    try {
        Track::Inst()->Event(
            "asset_download",
            Track::TextMap{{"bundle", name}, {"status", "success"}, {"duration", engine::Format("{0:F1}", duration)}});
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error recording download success: ") + e.what());
    }
}

}  // namespace Tallmoor
