#pragma once
// The one downloader: one service request per pack, each watched once per frame by a
// routine on the manager's object, the cellular data prompt when the service waits for
// Wi-Fi, and an end to downloads that stall (10 s without progress after the first) or
// run too long (120 s), on scaled time. It never retries; the manager does.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/android/AssetPacks.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/Scripts/OnDemand/IPackageDownloader.h"

namespace Tallmoor {

class AndroidPackageDownloader : public IPackageDownloader {
public:
    static constexpr float STALL_TIMEOUT = 10.0f;
    static constexpr float TOTAL_TIMEOUT = 120.0f;
    static constexpr float PROGRESS_EPSILON = 0.001f;

    // Monitors run on `runner`'s object.
    explicit AndroidPackageDownloader(engine::Ref<engine::Behaviour> runner) : runner_(std::move(runner)) {}

    bool IsDownloaded(const std::string& name) override;
    void StartDownload(const std::string& name, OnComplete onComplete, OnProgress onProgress) override;
    void CancelDownload(const std::string& name) override;
    float GetDownloadProgress(const std::string& name) override;
    void Cleanup() override;
    // Forgets the pack's request without cancelling it.
    void CleanupRequest(const std::string& name);

private:
    using Request = std::shared_ptr<engine::android::AssetPackRequest>;

    void CancelDownloadInternal(const std::string& name);
    bool IsStored(const std::string& name, const Request& request);
    engine::Routine MonitorDownload(std::string name, Request request, OnComplete onComplete, OnProgress onProgress);
    static void RecordDownloadSuccess(const std::string& name, float duration);

    engine::Ref<engine::Behaviour> runner_;
    std::map<std::string, Request> _downloadRequests;
    std::recursive_mutex _lockObject;
};

}  // namespace Tallmoor
