#pragma once
// Receiver of the native ad events. Called on the SDK's thread: an implementation hands
// its work to the main loop before it touches game state.
#include "game/sdk/facade/Ad.h"

namespace Ombrix {

class AdListener {
public:
    virtual ~AdListener() = default;

    virtual void OnAdShow(const Ad& ad) = 0;
    virtual void OnAdClicked(const Ad& ad) = 0;
    virtual void OnAdClosed(const Ad& ad) = 0;
    virtual void OnAdRewarded(const Ad& ad) = 0;
    virtual void OnAdRevenue(const Ad& ad) = 0;
    virtual void OnAdFailedToShow(const Ad& ad) = 0;
};

}  // namespace Ombrix
