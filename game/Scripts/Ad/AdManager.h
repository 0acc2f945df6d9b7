#pragma once
// The game's one door to ads: interstitials, rewarded videos and banners of the maker's
// SDK, reached through an ad adapter (IAdHelper). A request is served when every named
// ready check of its kind passes, except those the caller lists to skip:
//
//   AdManager::Inst()->ShowRewarded("激励 奖励提示数值弹窗", [](bool ok) { ... }, true,
//       {"level_progress", "interstitial_cooldown", AdManager::plain_ad_block});
//
// It runs the interstitial cool-downs and the level interval, may put an interstitial in
// the place of a missing video, keeps the caller's callback until the ad ends, reports
// requests, shows and closes to analytics, and raises adPlayChanged around full-screen
// ads. Main loop only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/Scripts/Ad/AdType.h"
#include "game/Scripts/Ad/EcpmAdType.h"
#include "game/Scripts/Ad/IAdHelper.h"
#include "game/sdk/facade/Ad.h"
#include "game/tools/MonoSingle.h"
#include "game/tools/Multicast.h"

namespace Tallmoor {

class AdManager : public MonoSingle<AdManager> {
    ENGINE_OBJECT(AdManager, MonoSingle<AdManager>)
public:
    using Check = std::function<bool()>;
    using ResultCallback = std::function<void(bool)>;
    // Ready checks by key, in the order they were added.
    using CheckTable = std::vector<std::pair<std::string, Check>>;
    using Ignores = std::vector<std::string>;

    // The plain-ad gate of the interstitial and banner tables: it never passes, so plain
    // interstitials and banners are off; callers skip it where an interstitial may stand
    // in for a video.
    static constexpr const char* plain_ad_block = "plain_ad_block";

    // The adapter that does nothing: never ready, no banner, channel "Empty".
    class EmptyHelper : public IAdHelper {
    public:
        void Initialization() override {}
        std::string Channel() override { return "Empty"; }
        void ShowInterstitial() override {}
        void ShowRewarded() override {}
        void ShowBanner() override {}
        bool IsReadyInterstitial() override { return false; }
        bool IsReadyRewarded() override { return false; }
        bool IsReadyBanner() override { return false; }
        void HideBanner() override {}
        float GetBannerHeight() override { return 0; }
        void Checker() override {}
    };

    // Callback of the interstitial being shown (plain or for a video); none when idle.
    ResultCallback interstitialFunc;
    // Callback of the video being shown; none once its reward was delivered.
    ResultCallback rewardedFunc;
    std::unique_ptr<IAdHelper> adHelper = std::make_unique<EmptyHelper>();
    // The position label of the last request, the "position" and "ad_id" of the events.
    std::string position;
    bool interstitialIsCooldown = false;
    // Level-end interstitial requests since the last interstitial closed.
    int interstitialLevelInterval = 0;
    CheckTable readyInterstitialDic;
    CheckTable readyRewardedDic;
    CheckTable readyBannerDic;
    // false when an interstitial or rewarded ad starts, true when it has closed.
    Multicast<void(bool)> adPlayChanged;

    EcpmAdType LastShowAdType = EcpmAdType::NONE;
    // The "ad_ecpm_parameter" of the last video asked for.
    std::string EcpmParameter = "normal";

    // Installs the SDK adapter and starts the start-up cool-down.
    void Setup() override;

    // True when no check of the kind's table fails, skipping the keys in `ignores`
    // (exact strings; a skipped check is not run).
    bool IsReadyInterstitial(const Ignores& ignores);
    bool IsReadyRewarded(const Ignores& ignores);
    bool IsReadyBanner(const Ignores& ignores);

    // `callback` gets false at once when the request is not served, true when the
    // interstitial closes. `isLevel` counts the request against the level interval;
    // `compose` has no effect here.
    void ShowInterstitial(const std::string& position, ResultCallback callback, bool compose, bool isLevel,
                          const Ignores& ignores);
    // `callback` gets false at once when neither a video nor (with `compose`) an
    // interstitial in its place can be shown; true when the video's reward arrives or the
    // substitute closes. A video that ends without its reward never calls back.
    void ShowRewarded(const std::string& position, ResultCallback callback, bool compose, const Ignores& ignores);
    // The "banner" check is always skipped here.
    void ShowBanner(const Ignores& ignores);
    void HideBanner();
    float GetBannerHeight();

    // The first registration of a key wins.
    void InterstitialAddIgnoreEvent(const std::string& key, Check check);
    void SetLocation(const std::string& value) { position = value; }
    void Checker();

    // From the adapter and its listener, on the main loop; each defers one frame more.
    void OnShow(AdType type);
    void OnClose(AdType type);
    void OnReward();

    // Sets the cool-down flag and schedules its end: the start-up time when `isStart`,
    // else the reward time when `isReward`, else the plain offset. Ends are never
    // cancelled; the first one due clears the flag.
    void InterstitialCooldown(bool isStart, bool isReward);
    // The first failing reason for the kind, checked afresh and ignoring no check.
    std::string GetNoneAdDetail(AdType type);
    // "video", "interstitial" or "banner"; none for other kinds (and for a type text
    // that names no kind).
    static std::optional<std::string> GetAdTypeStr(const ::Ombrix::Ad& ad);

protected:
    void Initialization() override;

private:
    bool IsReady(const CheckTable& table, const Ignores& ignores) const;
    // The check under `key`; none when the table has no such key.
    static const Check* Find(const CheckTable& table, const std::string& key);
    // Runs `action` on the next frame, unless this manager is gone by then.
    void NextFrame(std::function<void()> action);
};

}  // namespace Tallmoor
