#pragma once
// The on-demand asset packs: one download state per pack, the pack's setting node kept to
// whether it is on the device, background downloads when the player is about to need a
// pack (with a retry 2 s after a failure and when the network comes back), foreground
// restarts when the player asks for missing content, the progress box while the player
// waits, and after a download the mode's preload and the completion prompt.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/Scripts/OnDemand/DownloadNotificationHandler.h"
#include "game/Scripts/OnDemand/IPackageDownloader.h"
#include "game/tools/MonoSingle.h"

namespace Tallmoor {

class OnDemandManager : public MonoSingle<OnDemandManager> {
    ENGINE_OBJECT(OnDemandManager, MonoSingle<OnDemandManager>)
public:
    class DownloadState {
    public:
        bool IsDownloading = false;
        bool ShowNotificationOnComplete = false;
        bool WasPreviouslyDownloaded = false;
        bool IsBackGroundDownload = false;
        engine::Coroutine ProgressCoroutine;

        // Everything but WasPreviouslyDownloaded.
        void Reset();
    };

    static constexpr const char* DOWNLOADING_KEY = "UIForm.MsgBox.OnDemandDownloading";
    static constexpr const char* SURE_KEY = "UIForm.MsgBox.OnDemandSure";
    static constexpr float PROGRESS_BOX_DELAY = 0.15f;
    static constexpr float RETRY_DELAY = 2.0f;
    static constexpr float NETWORK_POLL_INTERVAL = 2.0f;

    // Scene settings.
    bool enableLogging = true;
    std::vector<std::string> packageNames = {
        "storylevel_pet",     "differencelevel",   "gamelevel_a51_a100", "gamelevel_b01_b50",
        "gamelevel_b51_b100", "gamelevel_c01_c50", "gamelevel_c51_c100", "gamelevel_d01_d50",
    };

    void Setup() override;

    void StartDownload(const std::string& name, bool showNotification, bool isBackGroundDownload, bool forceRedownload);
    // A forced restart, only for a known pack that is not on the device.
    void ForceRedownload(const std::string& name, bool showNotification, bool isBackGroundDownload);
    void ShowDownloadProgress(const std::string& name, std::function<void()> onFinish);

    std::optional<bool> IsPackageDownloaded(const std::string& name);
    std::optional<bool> IsPackageDownloading(const std::string& name) const;
    // None for a main level (origin number) that needs no pack, else its pack node's value.
    std::optional<bool> GetLevelPackageStatus(int level) const;
    bool IsDownloadEnabled() const { return true; }

    void OnDownloadComplete(const std::string& name, bool success);

    // For tests and the host.
    const DownloadState* GetState(const std::string& name) const;
    IPackageDownloader* Downloader() { return _downloader.get(); }

    static void Bind(engine::TypeBuilder<OnDemandManager>& b);

protected:
    void OnDestroy() override;

private:
    void RunPostDownloadActions(const std::string& name);
    void ShowProgressBox(const std::string& name, std::function<void()> onFinish);
    engine::Routine ProgressRoutine(std::string name, std::function<void()> onFinish);
    engine::Routine NetworkPoll();
    void StopProgress(DownloadState& state);
    IPackageDownloader& EnsureDownloader();
    void LogWarning(const std::string& message) const;

    std::unique_ptr<IPackageDownloader> _downloader;
    std::unique_ptr<DownloadNotificationHandler> _notificationHandler;
    // In the order of packageNames.
    std::vector<std::pair<std::string, DownloadState>> _downloadStates;
    DownloadState* FindState(const std::string& name);
};

}  // namespace Tallmoor
