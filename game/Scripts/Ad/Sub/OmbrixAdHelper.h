#pragma once
// The ad adapter over the Ombrix facade: AdManager's requests become facade calls, a
// video's REWARD result becomes AdManager::OnReward, and the nested Listener turns the
// SDK's ad events into the manager's show and close steps, analytics, the video count and
// the revenue sums and milestones.
//
// The SDK calls the listener on its own thread: every event is handed whole to the main
// loop (DelayGame, zero delay) before it touches the manager, analytics or settings.
// Events handed over in one frame run in the order DelayGame runs due actions.
#include <array>
#include <string>
#include <vector>

#include "game/Scripts/Ad/IAdHelper.h"
#include "game/sdk/facade/AdListener.h"

namespace Tallmoor {

class OmbrixAdHelper : public IAdHelper {
public:
    class Listener : public ::Ombrix::AdListener {
    public:
        explicit Listener(OmbrixAdHelper* creator) : current(creator) {}

        // The adapter that made it; kept, not read.
        OmbrixAdHelper* current;

        void OnAdShow(const ::Ombrix::Ad& ad) override;
        void OnAdClicked(const ::Ombrix::Ad& ad) override;
        void OnAdClosed(const ::Ombrix::Ad& ad) override;
        void OnAdRewarded(const ::Ombrix::Ad& ad) override;
        void OnAdRevenue(const ::Ombrix::Ad& ad) override;
        void OnAdFailedToShow(const ::Ombrix::Ad& ad) override;

        // The 48-hour keys to send when the 48-hour sum goes from `oldSum` to `newSum`, in
        // table order: each threshold's key once for every multiple of it that the sum
        // passes, at float precision, and at most MAX_SENDS_PER_KEY times (one warning).
        static std::vector<std::string> HourMilestoneKeys(float oldSum, float newSum);
        // "48hour_ad_revenue_0.4", "total_ad_revenue_0.07": the threshold in its shortest
        // form with a point, whatever the device's culture.
        static std::string MilestoneKey(const char* prefix, double threshold);
    };

    // In the unit of the SDK's ecpm.
    static constexpr std::array<double, 7> HOUR_48_THRESHOLDS{0.01, 0.02, 0.03, 0.3, 0.4, 0.5, 0.6};
    static constexpr std::array<double, 13> TOTAL_THRESHOLDS{0.01, 0.02, 0.03, 0.04, 0.05, 0.07, 0.1,
                                                             0.2,  0.3,  0.4,  0.5,  0.6,  0.7};
    // The most sends of one 48-hour key for one revenue.
    static constexpr int MAX_SENDS_PER_KEY = 100;
    // The "ad_id" of banner events.
    static constexpr const char* BANNER_AD_ID = "横幅轮播";

    // Installs a new Listener as the facade's ad listener.
    void Initialization() override;
    std::string Channel() override { return "Ombrix"; }
    void ShowInterstitial() override;
    void ShowRewarded() override;
    void ShowBanner() override;
    bool IsReadyInterstitial() override;
    bool IsReadyRewarded() override;
    bool IsReadyBanner() override;
    void HideBanner() override;
    float GetBannerHeight() override;
    void Checker() override;
};

}  // namespace Tallmoor
