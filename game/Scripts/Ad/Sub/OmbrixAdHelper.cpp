#include "game/Scripts/Ad/Sub/OmbrixAdHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/sdk/facade/Ombrix.h"
#include "game/tools/DelayGame.h"
#include "game/tools/Logger.h"
#include "game/tools/TimeUtil.h"

namespace Tallmoor {

using Facade = ::Ombrix::Ombrix;
using SdkAdType = ::Ombrix::AdType;
using ::Ombrix::Ad;
using ::Ombrix::AdResult;
using ::Ombrix::TrackParameters;

namespace {

constexpr std::int64_t HOURS_48_MS = 48LL * 3600 * 1000;

// The show results, made once. An interstitial's end comes through its close event, so
// its result only has to be taken; a video's reward comes through its result.
const std::function<void(AdResult)>& InterstitialResult() {
    static const std::function<void(AdResult)> callback = [](AdResult) {};
    return callback;
}

const std::function<void(AdResult)>& RewardedResult() {
    static const std::function<void(AdResult)> callback = [](AdResult result) {
        DelayGame::Add([result] {
            if (result != AdResult::REWARD) return;
            if (AdManager* manager = AdManager::SafeInst()) manager->OnReward();
        });
    };
    return callback;
}

// The record's kind; a text that names none is handled as a kind the manager has not.
std::optional<SdkAdType> KindOf(const Ad& ad) {
    const auto kind = ::Ombrix::ParseEnum<SdkAdType>(ad.type);
    if (!kind) Logger::Warn("[OmbrixAdHelper] The ad record's type names no ad kind", ad.type);
    return kind;
}

bool Is(const std::optional<SdkAdType>& kind, SdkAdType expected) { return kind && *kind == expected; }

std::string Position() {
    const AdManager* manager = AdManager::SafeInst();
    return manager ? manager->position : std::string();
}

// An interstitial the SDK served for a requested video is reported as that video.
bool ServedForVideo(const std::optional<SdkAdType>& kind) {
    const AdManager* manager = AdManager::SafeInst();
    return Is(kind, SdkAdType::INTERSTITIAL) && manager && manager->LastShowAdType == EcpmAdType::REWARDED;
}

std::string EcpmParameter() {
    const AdManager* manager = AdManager::SafeInst();
    return manager ? manager->EcpmParameter : std::string("normal");
}

std::string AdId(const std::optional<SdkAdType>& kind) {
    return Is(kind, SdkAdType::BANNER) ? std::string(OmbrixAdHelper::BANNER_AD_ID) : Position();
}

// A float sum that has grown past the float range stays at its largest value.
float AddRevenue(float sum, double revenue) {
    const float next = sum + static_cast<float>(revenue);
    return std::isfinite(next) ? next : std::numeric_limits<float>::max();
}

// Whether the float sum has reached `value`: the sums are floats, so a value counts as
// reached when the sum is at least the float nearest to it, and not a float step earlier.
bool Reached(float sum, double value) {
    return value <= std::numeric_limits<float>::max() && sum >= static_cast<float>(value);
}

// How many multiples k·t the float sum has reached (k = 1, 2, ...).
double Multiples(float sum, double t) {
    if (!(sum > 0)) return 0;
    // A k·t that rounds to the sum or below lies at most half a float step above it.
    const float up = std::nextafter(sum, std::numeric_limits<float>::infinity());
    const double edge = std::isfinite(up) ? (static_cast<double>(sum) + up) / 2 : sum;
    double k = std::floor(edge / t);
    // Past this doubles no longer tell k from k + 1, and the per-event bound applies anyway.
    if (k >= 0x1p52) return k;
    // The division may be one off either way; the rounding to float decides.
    for (int i = 0; i < 2 && k > 0 && !Reached(sum, k * t); ++i) --k;
    for (int i = 0; i < 2 && Reached(sum, (k + 1) * t); ++i) ++k;
    return k;
}

void HourStep(double revenue) {
    const float oldSum = PlayerPrefs::AD_REVENUE_48_HOUR->Value();
    PlayerPrefs::AD_REVENUE_48_HOUR->Value(AddRevenue(oldSum, revenue));
    const float newSum = PlayerPrefs::AD_REVENUE_48_HOUR->Value();
    for (const std::string& key : OmbrixAdHelper::Listener::HourMilestoneKeys(oldSum, newSum)) {
        Track::Inst()->AdjustEvent(key);
    }
}

void TotalStep() {
    std::vector<double>& reported = PlayerPrefs::AD_REVENUE_TRACK->Value();
    const float day = PlayerPrefs::AD_REVENUE_DAY->Value();
    for (const double t : OmbrixAdHelper::TOTAL_THRESHOLDS) {
        if (std::find(reported.begin(), reported.end(), t) != reported.end()) continue;
        if (!Reached(day, t)) continue;
        reported.push_back(t);
        Track::Inst()->AdjustEvent(OmbrixAdHelper::Listener::MilestoneKey("total_ad_revenue_", t));
    }
    PlayerPrefs::AD_REVENUE_TRACK->Save();
}

// --- the events on the main loop

void Shown(const Ad& ad) {
    const auto kind = KindOf(ad);
    AdManager* manager = AdManager::SafeInst();
    if (Is(kind, SdkAdType::VIDEO)) {
        if (manager) manager->OnShow(AdType::REWARDED);
    } else if (Is(kind, SdkAdType::INTERSTITIAL)) {
        if (manager) manager->OnShow(AdType::INTERSTITIAL);
        Track::Inst()->AdjustEvent("interstitial");
    } else if (Is(kind, SdkAdType::BANNER)) {
        if (manager) manager->OnShow(AdType::BANNER);
        Track::Inst()->AdjustEvent("banner");
    }
    if (!Is(kind, SdkAdType::BANNER)) {
        TrackParameters call{{"ad_type", AdManager::GetAdTypeStr(ad)}, {"flags", "has_ad"}, {"ad_id", Position()}};
        if (Is(kind, SdkAdType::VIDEO)) {
            call["ad_content"] = "video";
            call["ad_ecpm_parameter"] = "normal";
            Track::Inst()->ZorvikEvent("ad_call", call);
        } else if (Is(kind, SdkAdType::INTERSTITIAL)) {
            call["ad_content"] = "interstitial";
            // Plain and substitute interstitials were reported when they were asked for.
            if (ServedForVideo(kind)) {
                call["ad_type"] = "video";
                call["ad_ecpm_parameter"] = EcpmParameter();
                Track::Inst()->ZorvikEvent("ad_call", call);
            }
        }
    }
    Track::Inst()->ZorvikEvent(
        "ad_show", {{"ad_type", AdManager::GetAdTypeStr(ad)}, {"ad_provider", ad.networkName}, {"ad_id", AdId(kind)}});
}

void Closed(const Ad& ad) {
    const auto kind = KindOf(ad);
    AdManager* manager = AdManager::SafeInst();
    if (Is(kind, SdkAdType::VIDEO)) Track::Inst()->ZorvikEvent("ad_ok", {{"ad_provider", ad.networkName}});
    if (Is(kind, SdkAdType::INTERSTITIAL)) {
        if (manager) manager->OnClose(AdType::INTERSTITIAL);
    } else if (Is(kind, SdkAdType::BANNER)) {
        if (manager) manager->OnClose(AdType::BANNER);
    }
    if (!Is(kind, SdkAdType::VIDEO)) return;
    if (manager) manager->OnClose(AdType::REWARDED);
    Track::Inst()->AdjustEvent("video");
    const int count = PlayerPrefs::AD_VIDEO_COUNT->Value() + 1;
    PlayerPrefs::AD_VIDEO_COUNT->Value(count);
    Track::Inst()->AdjustEvent("video_" + std::to_string(count));
    if (count % 5 == 0) Track::Inst()->AdjustEvent(count % 10 == 0 ? "video_loop_10" : "video_loop_5");
}

void Revenue(const Ad& ad) {
    const double r = ad.ecpm;
    // The sums are floats; a value they cannot hold is as unusable as a negative one.
    if (!std::isfinite(r) || r < 0 || r > std::numeric_limits<float>::max()) {
        Logger::Warn("[OmbrixAdHelper] Ad revenue refused: not a finite non-negative number", ad.networkName, ad.type,
                     r);
        return;
    }
    const auto kind = KindOf(ad);
    TrackParameters revenue{{"ad_type", AdManager::GetAdTypeStr(ad)},
                            {"ad_provider", ad.networkName},
                            {"ad_id", AdId(kind)},
                            {"revenue", r}};
    if (Is(kind, SdkAdType::VIDEO)) revenue["ad_content"] = "video";
    if (Is(kind, SdkAdType::INTERSTITIAL)) revenue["ad_content"] = "interstitial";
    if (Is(kind, SdkAdType::VIDEO)) revenue["ad_ecpm_parameter"] = "normal";
    if (ServedForVideo(kind)) {
        revenue["ad_type"] = "video";
        revenue["ad_ecpm_parameter"] = EcpmParameter();
    }
    Track::Inst()->ZorvikEvent("ad_revenue", revenue);

    PlayerPrefs::AD_REVENUE_DAY->Value(AddRevenue(PlayerPrefs::AD_REVENUE_DAY->Value(), r));
    PlayerPrefs::AD_REVENUE_TOTAL->Value(AddRevenue(PlayerPrefs::AD_REVENUE_TOTAL->Value(), r));
    const std::int64_t elapsed = TimeUtil::ToUnixTime(engine::DateTime::Now()) - PlayerPrefs::FIRST_OPEN_TIME->Value();
    if (elapsed < HOURS_48_MS) DelayGame::Add([r] { HourStep(r); });
    DelayGame::Add([] { TotalStep(); });
}

void FailedToShow(const Ad& ad) {
    const auto kind = KindOf(ad);
    if (!Is(kind, SdkAdType::VIDEO) && !Is(kind, SdkAdType::INTERSTITIAL)) return;
    TrackParameters failed{
        {"ad_type", AdManager::GetAdTypeStr(ad)}, {"ad_provider", ad.networkName}, {"ad_id", Position()}};
    if (Is(kind, SdkAdType::VIDEO)) failed["ad_ecpm_parameter"] = "normal";
    if (ServedForVideo(kind)) {
        failed["ad_type"] = "video";
        failed["ad_ecpm_parameter"] = EcpmParameter();
    }
    Track::Inst()->ZorvikEvent("ad_fail_show", failed);
}

// The SDK's thread ends here: the record is copied into the main loop's work.
void HandOff(const Ad& ad, void (*work)(const Ad&)) {
    DelayGame::Add([ad, work] { work(ad); });
}

}  // namespace

// --- the adapter

void OmbrixAdHelper::Initialization() { Facade::SetAdListener(std::make_shared<Listener>(this)); }

void OmbrixAdHelper::ShowInterstitial() { Facade::ShowAd(SdkAdType::INTERSTITIAL, InterstitialResult()); }

void OmbrixAdHelper::ShowRewarded() { Facade::ShowAd(SdkAdType::VIDEO, RewardedResult()); }

void OmbrixAdHelper::ShowBanner() { Facade::ShowAd(SdkAdType::BANNER); }

bool OmbrixAdHelper::IsReadyInterstitial() { return Facade::HasAd(SdkAdType::INTERSTITIAL); }

bool OmbrixAdHelper::IsReadyRewarded() { return Facade::HasAd(SdkAdType::VIDEO); }

bool OmbrixAdHelper::IsReadyBanner() { return Facade::HasAd(SdkAdType::BANNER); }

void OmbrixAdHelper::HideBanner() { Facade::HideBanner(); }

float OmbrixAdHelper::GetBannerHeight() { return static_cast<float>(Facade::GetBannerHeight()); }

void OmbrixAdHelper::Checker() { Facade::ShowAdDebugger(); }

// --- the listener, on the SDK's thread

void OmbrixAdHelper::Listener::OnAdShow(const Ad& ad) { HandOff(ad, &Shown); }

// A video's reward is taken from its show result, not from this event.
void OmbrixAdHelper::Listener::OnAdClicked(const Ad&) {}

void OmbrixAdHelper::Listener::OnAdClosed(const Ad& ad) { HandOff(ad, &Closed); }

void OmbrixAdHelper::Listener::OnAdRewarded(const Ad&) {}

void OmbrixAdHelper::Listener::OnAdRevenue(const Ad& ad) { HandOff(ad, &Revenue); }

void OmbrixAdHelper::Listener::OnAdFailedToShow(const Ad& ad) { HandOff(ad, &FailedToShow); }

// --- milestones

std::vector<std::string> OmbrixAdHelper::Listener::HourMilestoneKeys(float oldSum, float newSum) {
    std::vector<std::string> keys;
    bool bounded = false;
    for (const double t : HOUR_48_THRESHOLDS) {
        const double passed = Multiples(newSum, t) - Multiples(oldSum, t);
        if (!(passed > 0)) continue;
        // A huge revenue must not turn into a flood of events within one frame.
        if (passed > MAX_SENDS_PER_KEY) bounded = true;
        const int sends = passed > MAX_SENDS_PER_KEY ? MAX_SENDS_PER_KEY : static_cast<int>(passed);
        keys.insert(keys.end(), static_cast<std::size_t>(sends), MilestoneKey("48hour_ad_revenue_", t));
    }
    if (bounded) {
        Logger::Warn(
            engine::Format("[OmbrixAdHelper] The 48-hour revenue sum went from {0} to {1}: each milestone "
                           "is sent at most {2} times for one revenue.",
                           oldSum, newSum, MAX_SENDS_PER_KEY));
    }
    return keys;
}

std::string OmbrixAdHelper::Listener::MilestoneKey(const char* prefix, double threshold) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, threshold);
    return prefix + std::string(text, written.ptr);
}

}  // namespace Tallmoor
