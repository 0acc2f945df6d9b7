#pragma once
// The ad adapter between AdManager and an ad SDK.
#include <string>

namespace Tallmoor {

class IAdHelper {
public:
    virtual ~IAdHelper() = default;

    virtual void Initialization() = 0;
    virtual std::string Channel() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewarded() = 0;
    virtual void ShowBanner() = 0;
    virtual bool IsReadyInterstitial() = 0;
    virtual bool IsReadyRewarded() = 0;
    virtual bool IsReadyBanner() = 0;
    virtual void HideBanner() = 0;
    virtual float GetBannerHeight() = 0;
    // Opens the SDK's ad debugger.
    virtual void Checker() = 0;
};

}  // namespace Tallmoor
