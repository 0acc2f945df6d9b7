/*
 * Decides whether an interstitial, rewarded video or banner may be shown, asks the adapter to show
 * it and reports the outcome to the tracker and the caller. Initialization fills a table of named
 * checks per ad kind; a request passes when the checks its ignores do not name all succeed. Setup
 * creates the adapter, which checks and requests need. The callback of a shown ad waits in
 * interstitialFunc or rewardedFunc until OnClose or OnReward answers it, while a refused request
 * is answered with false at once.
 */
#include "game/Scripts/Ad/AdManager.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Ad/Sub/OmbrixAdHelper.h"
#include "game/Scripts/AppFramework/UIForm/UIGroupHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"
#include "game/sdk/facade/Ombrix.h"
#include "game/tools/DelayGame.h"

namespace Tallmoor {

ENGINE_REGISTER(AdManager, "Tallmoor.AdManager")

namespace {

constexpr const char* BANNER_AREA = "banner";

}  // namespace

// The lambdas read adHelper and the settings when they are called, so the tables can be filled
// before Setup, but the checks that use the adapter may not run until it exists. The
// plain_ad_block entries return false, so interstitials and banners pass just for requests whose
// ignores name that key.
void AdManager::Initialization() {
    readyInterstitialDic = {
        {"interstitial",
         [this] { return ProjectSetting::AD_INTERSTITIAL_SHOW->Value() && adHelper->IsReadyInterstitial(); }},
        {"level_progress",
         [] {
             // Strictly less: with a setting of 3, the third first-time pass still fails the check
             // and the fourth passes it.
             return ProjectSetting::AD_INTERSTITIAL_AFTER_LEVEL->Value() <
                    PlayerPrefs::ALL_LEVEL_FIRST_PASS_COUNT->Value();
         }},
        {"interstitial_cooldown", [this] { return !interstitialIsCooldown; }},
        {plain_ad_block, [] { return false; }},
    };
    readyRewardedDic = {
        {"rewarded", [this] { return ProjectSetting::AD_REWARDED_SHOW->Value() && adHelper->IsReadyRewarded(); }},
    };
    readyBannerDic = {
        {"banner", [this] { return ProjectSetting::AD_BANNER_SHOW->Value() && adHelper->IsReadyBanner(); }},
        {plain_ad_block, [] { return false; }},
    };
}

void AdManager::Setup() {
    adHelper = std::make_unique<OmbrixAdHelper>();
    adHelper->Initialization();
    // The start-up cooldown; until it ends, interstitial requests fail unless they ignore
    // "interstitial_cooldown".
    InterstitialCooldown(true, false);
}

// --- readiness

const AdManager::Check* AdManager::Find(const CheckTable& table, const std::string& key) {
    for (const auto& [name, check] : table) {
        if (name == key) return &check;
    }
    return nullptr;
}

// Stops at the first failing check, so later ones may not run. An ignored key's check is not
// called at all, and a key the table lacks has no effect.
bool AdManager::IsReady(const CheckTable& table, const Ignores& ignores) const {
    for (const auto& [key, check] : table) {
        if (std::find(ignores.begin(), ignores.end(), key) != ignores.end()) continue;
        if (!check()) return false;
    }
    return true;
}

bool AdManager::IsReadyInterstitial(const Ignores& ignores) { return IsReady(readyInterstitialDic, ignores); }

bool AdManager::IsReadyRewarded(const Ignores& ignores) { return IsReady(readyRewardedDic, ignores); }

bool AdManager::IsReadyBanner(const Ignores& ignores) { return IsReady(readyBannerDic, ignores); }

// Adds a further condition that must pass before an interstitial shows; requests can skip it by
// naming its key. A key already in the table keeps its first check and the new one is dropped.
void AdManager::InterstitialAddIgnoreEvent(const std::string& key, Check check) {
    if (Find(readyInterstitialDic, key)) return;
    readyInterstitialDic.emplace_back(key, std::move(check));
}

// --- requests

void AdManager::ShowInterstitial(const std::string& adPosition, ResultCallback callback, bool /*compose*/, bool isLevel,
                                 const Ignores& ignores) {
    if (isLevel) {
        // With an interval of 3, the first two level requests are answered false without any event
        // and the third goes on. The count goes back to 0 when an interstitial closes, not here,
        // so if the third is refused further down, the fourth goes on as well.
        interstitialLevelInterval += 1;
        if (interstitialLevelInterval < ProjectSetting::AD_INTERSTITIAL_INTERVAL_LEVEL->Value()) {
            if (callback) callback(false);
            return;
        }
    }
    // Shared by all ad kinds: the adapter's later reports read it to name the position, so it
    // holds that of the latest request to get this far.
    position = adPosition;
    const bool hasAd = adHelper->IsReadyInterstitial();
    const bool ready = IsReadyInterstitial(ignores);
    // "cd" stands for any refusal while the adapter has an ad: the cooldown, but also level
    // progress or the remote switch.
    const char* flags = !hasAd ? "no_ad" : ready ? "has_ad" : "cd";
    Track::Inst()->ZorvikEvent(
        "ad_call",
        {{"ad_type", "interstitial"}, {"ad_id", position}, {"ad_content", "interstitial"}, {"flags", flags}});
    if (!ready) {
        if (callback) callback(false);
        Track::Inst()->Event("showInterstitial_fail",
                             {"position", position, "fail_status", GetNoneAdDetail(AdType::INTERSTITIAL), "channel",
                              adHelper->Channel()});
        return;
    }
    interstitialFunc = std::move(callback);
    LastShowAdType = EcpmAdType::INTERNAL;
    adHelper->ShowInterstitial();
    Track::Inst()->Event("showad_success", {"position", position, "type", "interstitial"});
    Track::Inst()->Event("showInterstitial_compose_success", {"position", position, "type", "interstitial"});
}

void AdManager::ShowRewarded(const std::string& adPosition, ResultCallback callback, bool compose,
                             const Ignores& ignores) {
    position = adPosition;
    const bool hasAd = adHelper->IsReadyRewarded();
    const bool ready = IsReadyRewarded(ignores);
    const char* flags = "no_ad";
    if (hasAd) {
        flags = ready ? "has_ad" : "cd";
    } else {
        // Shows the SDK's own no-network prompt when it applies; the answer is not needed.
        ::Ombrix::Ombrix::CheckNetworkAvailable();
    }
    std::string ecpmParameter = "normal";
    const char* content = "video";
    if (::Ombrix::Ombrix::IsHighValueInterstitialReplaceVideo()) {
        ecpmParameter = "ecpm";
        content = "interstitial";
    }
    // Tested last, so it wins when both replacements apply and the report says "no_video".
    if (::Ombrix::Ombrix::IsReplaceNotFillVideoToInterstitial()) {
        ecpmParameter = "no_video";
        content = "interstitial";
    }
    ::Ombrix::TrackParameters report{{"ad_type", "video"},
                                     {"ad_id", position},
                                     {"ad_ecpm_parameter", ecpmParameter},
                                     {"ad_content", content},
                                     {"flags", flags}};
    // An interstitial may stand in when the video is refused and the caller allows it. It is
    // checked against the interstitial table with the same ignores, so these must name
    // plain_ad_block for it to pass.
    const bool substitute = !ready && compose && IsReadyInterstitial(ignores);
    // A video the SDK has sends its "ad_call" when it shows, a substitute its own below.
    if (!(hasAd && ready) && !substitute) Track::Inst()->ZorvikEvent("ad_call", report);

    if (ready) {
        // Only a video that is really asked for waits for a reward: a refused request
        // must not be answered a second time by the reward of an earlier video.
        rewardedFunc = std::move(callback);
        EcpmParameter = ecpmParameter;
        LastShowAdType = EcpmAdType::REWARDED;
        adHelper->ShowRewarded();
        Track::Inst()->Event("showad_success", {"position", position, "type", "rewarded"});
        Track::Inst()->Event("showRewarded_compose_success", {"position", position, "type", "rewarded"});
    } else if (substitute) {
        Track::Inst()->ZorvikEvent(
            "ad_call",
            {{"ad_type", "interstitial"}, {"ad_id", position}, {"flags", "has_ad"}, {"ad_content", "interstitial"}});
        LastShowAdType = EcpmAdType::INTERNAL;
        adHelper->ShowInterstitial();
        interstitialFunc = std::move(callback);
        rewardedFunc = nullptr;
        Track::Inst()->Event("showRewarded_compose_success", {"position", position, "type", "interstitial"});
    } else {
        if (callback) callback(false);
        Track::Inst()->Event("showRewarded_fail", {"position", position, "fail_status",
                                                   GetNoneAdDetail(AdType::REWARDED), "channel", adHelper->Channel()});
    }
}

void AdManager::ShowBanner(const Ignores& ignores) {
    Ignores list = ignores;
    // Leaves the remote switch and the adapter's readiness out of the decision, as both sit in the
    // "banner" check. The other checks still count, so the caller's ignores must name
    // plain_ad_block.
    list.emplace_back("banner");
    if (!IsReadyBanner(list)) return;
    adHelper->ShowBanner();
    UIGroupHelper::SetArea(UIGroupHelper::Direction::DOWN, BANNER_AREA, GetBannerHeight());
}

void AdManager::HideBanner() {
    adHelper->HideBanner();
    UIGroupHelper::SetArea(UIGroupHelper::Direction::DOWN, BANNER_AREA, 0);
}

float AdManager::GetBannerHeight() { return adHelper->GetBannerHeight(); }

void AdManager::Checker() { adHelper->Checker(); }

// --- what the adapter reports

void AdManager::NextFrame(std::function<void()> action) {
    // OnShow, OnClose and OnReward queue their work here with a zero delay instead of doing it in
    // the adapter's own call. The queued lambdas capture this, so position and the stored
    // callbacks are read when the work runs, not when the report arrives.
    DelayGame::Add(std::move(action), 0, engine::Ref<engine::Object>(this));
}

void AdManager::OnShow(AdType type) {
    NextFrame([this, type] {
        if (type == AdType::INTERSTITIAL || type == AdType::REWARDED) {
            if (adPlayChanged.HasSubscribers()) adPlayChanged(false);
        }
        switch (type) {
            case AdType::INTERSTITIAL:
                Track::Inst()->Event("showInterstitial_success",
                                     {"position", position, "channel", adHelper->Channel()});
                break;
            case AdType::REWARDED:
                Track::Inst()->Event("showRewarded_success", {"position", position, "channel", adHelper->Channel()});
                break;
            case AdType::BANNER: {
                // ShowBanner takes no position, so the current form's display name stands for it;
                // without a form or a name no event is sent.
                const UIFormBaseLogic* form = UIFormBaseLogic::currentLogic();
                if (!form) break;
                const std::string name = form->DisplayName();
                if (name.empty()) break;
                Track::Inst()->Event("showBanner_success", {"position", name, "channel", adHelper->Channel()});
                break;
            }
            case AdType::INTERNAL: break;
        }
    });
}

void AdManager::OnClose(AdType type) {
    NextFrame([this, type] {
        if (type == AdType::INTERSTITIAL || type == AdType::REWARDED) adPlayChanged(true);
        Track::Inst()->Event("showad_complete", {"position", position, "type", AdTypeName(type)});
        if (type == AdType::BANNER) {
            UIGroupHelper::SetArea(UIGroupHelper::Direction::DOWN, BANNER_AREA, 0);
            return;
        }
        // A rewarded video ends here with just its reports; its callback and cooldown belong to
        // OnReward.
        if (type != AdType::INTERSTITIAL) return;
        interstitialLevelInterval = 0;
        // Taken before the call, so a request made by the callback keeps its own.
        ResultCallback callback = std::move(interstitialFunc);
        interstitialFunc = nullptr;
        if (callback) callback(true);
        // Started after the callback, so a request made inside it is not held back by this new
        // cooldown.
        InterstitialCooldown(false, false);
    });
}

void AdManager::OnReward() {
    NextFrame([this] {
        // Emptied before the call, so a video requested by the callback can store its own without
        // being wiped afterwards.
        ResultCallback callback = std::move(rewardedFunc);
        rewardedFunc = nullptr;
        if (callback) callback(true);
        Track::Inst()->Event("showRewarded_complete", {"position", position});
        InterstitialCooldown(false, true);
    });
}

// isStart is tested first, so isReward counts only when it is false: Setup takes the start time,
// OnReward the reward offset and a closed interstitial the plain offset. The wait blocks
// interstitials alone; the rewarded and banner tables do not read the flag.
void AdManager::InterstitialCooldown(bool isStart, bool isReward) {
    interstitialIsCooldown = true;
    const int seconds = isStart    ? ProjectSetting::AD_INTERSTITIAL_START_TIME->Value()
                        : isReward ? ProjectSetting::AD_INTERSTITIAL_FOR_REWARD_OFFSET_TIME->Value()
                                   : ProjectSetting::AD_INTERSTITIAL_OFFSET_TIME->Value();
    DelayGame::Add([this] { interstitialIsCooldown = false; }, static_cast<float>(seconds),
                   engine::Ref<engine::Object>(this));
}

// --- reasons

std::string AdManager::GetNoneAdDetail(AdType type) {
    // A key the table lacks counts as not failing, so the "test_interstitial" reason is passed
    // over until such a check is added. The request's ignores are not known here, so a check the
    // request skipped can still be given as the reason.
    const auto fails = [](const CheckTable& table, const char* key) {
        const Check* check = Find(table, key);
        return check && !(*check)();
    };
    switch (type) {
        case AdType::INTERSTITIAL:
            if (fails(readyInterstitialDic, "test_interstitial")) return "dev_test_close_ad";
            if (!ProjectSetting::AD_INTERSTITIAL_SHOW->Value()) return "remote_close_ad";
            if (fails(readyInterstitialDic, plain_ad_block)) return plain_ad_block;
            if (fails(readyInterstitialDic, "level_progress")) return "after_level";
            if (fails(readyInterstitialDic, "level_ignore")) return "ignore_level";
            if (fails(readyInterstitialDic, "interstitial_cooldown")) return "offset_time_false";
            if (adHelper->IsReadyInterstitial()) return "unknown";
            return "no_ad";
        case AdType::REWARDED:
            if (fails(readyRewardedDic, "test_rewarded")) return "dev_test_close_ad";
            // The "rewarded" check joins the switch and the adapter's readiness; asking them again
            // one by one tells which of the two refused.
            if (!ProjectSetting::AD_REWARDED_SHOW->Value()) return "remote_close_ad";
            if (!adHelper->IsReadyRewarded()) return "no_ad";
            return plain_ad_block;
        case AdType::BANNER:
            if (fails(readyBannerDic, "test_banner")) return "dev_test_close_ad";
            if (!ProjectSetting::AD_BANNER_SHOW->Value()) return "remote_close_ad";
            if (fails(readyBannerDic, plain_ad_block)) return plain_ad_block;
            return "no_ad";
        case AdType::INTERNAL: break;
    }
    return "unknown";
}

// The leading :: selects the SDK's AdType rather than this namespace's own, which has other
// members. A type string that does not parse and an SDK type without a case both give nullopt, so
// callers must handle a missing name.
std::optional<std::string> AdManager::GetAdTypeStr(const ::Ombrix::Ad& ad) {
    const auto type = ::Ombrix::ParseEnum<::Ombrix::AdType>(ad.type);
    if (!type) return std::nullopt;
    switch (*type) {
        case ::Ombrix::AdType::VIDEO: return "video";
        case ::Ombrix::AdType::INTERSTITIAL: return "interstitial";
        case ::Ombrix::AdType::BANNER: return "banner";
        default: return std::nullopt;
    }
}

}  // namespace Tallmoor
