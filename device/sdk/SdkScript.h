#pragma once
// What the simulated maker's SDK answers: launch flow, online parameters, ad fill and the
// result of each shown ad, dialog answers, attribution. Part of the phone's script.
#include <map>
#include <string>

namespace device {

// One ad kind ("VIDEO", "INTERSTITIAL", "BANNER", ...).
struct SdkAdScript {
    // hasAd; an ad that is not ready fails to show.
    bool ready = true;
    // What showAd answers: "COMPLETE", "REWARD" or "FAIL"; any other text is sent as it is
    // after a normal show; "" loses the request (no events, no answer).
    std::string result = "COMPLETE";
    // The ad record of the ad events.
    std::string networkName = "admob";
    std::string adUnitId;
    double ecpm = 0;
    // The kind the record names; empty: the kind asked for. "INTERSTITIAL" under "VIDEO"
    // is an interstitial the SDK serves in place of a requested video.
    std::string servedType;
    // Frames the ad stays on screen: the shown and revenue events come at the frame after
    // the request, the reward, the close and the result this many frames later.
    int showFrames = 0;
};

struct SdkScript {
    // "launch" reports completion after this many seconds of real time; negative: never.
    double launchDelay = 0.5;

    // getOnlineParam; a missing key answers "".
    std::map<std::string, std::string> onlineParams;

    // Ad kinds the SDK knows; a kind not listed has no fill.
    std::map<std::string, SdkAdScript> ads = {
        {"VIDEO", {true, "REWARD", "admob", "ca-app-pub-video", 12.5, "", 0}},
        {"INTERSTITIAL", {true, "COMPLETE", "admob", "ca-app-pub-interstitial", 6.25, "", 0}},
        {"BANNER", {true, "COMPLETE", "admob", "ca-app-pub-banner", 0.5, "", 0}},
    };
    int bannerHeight = 150;
    bool networkAvailable = true;

    // getSafeArea: "x-y-width-height" in pixels.
    std::string safeArea = "0-96-1080-2304";

    std::string channel = "googleplay";
    std::string uniqueId = "7f1c2a9e-5b3d-4e8f-9a10-3c4d5e6f7a8b";
    bool gameTime = true;
    bool hasAdCard = false;
    int userAge = 18;
    float firstEcpm = 0;

    // Dialogs: the exit dialog confirms at once; the real-name dialog answers this record.
    bool exitConfirmed = true;
    std::string realNameResult = R"({"success":true,"isAdultOrSkip":true})";

    // Attribution SDK. Older versions have no listener form of getAdid.
    std::string campaign = "organic";
    std::string network = "Organic";
    std::string adid = "a6b4c2d0e8f6a4b2c0d8e6f4a2b0c8d6";
    bool adidListener = true;
};

}  // namespace device
