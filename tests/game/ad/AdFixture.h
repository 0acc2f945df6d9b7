#pragma once
// The ad manager on a fresh simulated phone with analytics open and a fixed clock: what
// reached the SDK's analytics, written short, and an adapter whose answers a test sets.
#include <cstdint>
#include <string>
#include <vector>

#include "device/sdk/Sdk.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/Ad/IAdHelper.h"
#include "tests/support/PhoneTest.h"

namespace ad_test {

using Tallmoor::AdManager;

// Readiness as set; every call is logged by name.
class FakeHelper : public Tallmoor::IAdHelper {
public:
    bool interstitial = false;
    bool rewarded = false;
    bool banner = false;
    float bannerHeight = 120;
    std::vector<std::string> calls;

    void Initialization() override { calls.push_back("Initialization"); }
    std::string Channel() override { return "Fake"; }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void ShowRewarded() override { calls.push_back("ShowRewarded"); }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    bool IsReadyInterstitial() override {
        calls.push_back("IsReadyInterstitial");
        return interstitial;
    }
    bool IsReadyRewarded() override {
        calls.push_back("IsReadyRewarded");
        return rewarded;
    }
    bool IsReadyBanner() override {
        calls.push_back("IsReadyBanner");
        return banner;
    }
    void HideBanner() override { calls.push_back("HideBanner"); }
    float GetBannerHeight() override { return bannerHeight; }
    void Checker() override { calls.push_back("Checker"); }
};

class AdTest : public testing_support::PhoneTest {
protected:
    // Installed 2025-08-26 10:00 at UTC+8 (the "day" stamp of Umeng events, left out of
    // Sent()); the clock stands at the install instant plus `nowMs`.
    static constexpr std::int64_t INSTALL_MS = 1756173600000;
    static constexpr std::int64_t HOUR_MS = 3600 * 1000;

    void SetUp() override;
    void TearDown() override;

    // Replaces the manager's adapter by a fake one.
    FakeHelper& UseFake();

    // "UMENG showad_success {"position":"p","type":"rewarded"}" for each event since the
    // last look, without the added "day" (Umeng) and "area_id" (ZK); Adjust events by
    // their key ("ADJUST video_5") when the key is one of the game's ad keys.
    static std::vector<std::string> Sent();
    // Sent(), only the events of one end point.
    static std::vector<std::string> Sent(const std::string& endPoint);
    static void Forget() { device::Sdk::ClearTrackedEvents(); }

    AdManager* manager = nullptr;
    std::int64_t nowMs = INSTALL_MS;
};

}  // namespace ad_test
