#pragma once
// What the simulated phone answers. The defaults make a plausible phone with the game
// installed; tests and the host change what they need.
#include <set>

#include <string>

#include "device/assetpacks/AssetPackScript.h"
#include "device/sdk/SdkScript.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace device {

struct PhoneScript {
    // android.os.Build and android.os.Build$VERSION
    std::string model = "Pixel 7";
    std::string manufacturer = "Google";
    std::string product = "panther";
    std::string device = "panther";
    std::string release = "14";
    int sdkInt = 34;

    // java.util.Locale.getDefault().toLanguageTag()
    std::string locale = "en-US";

    // The installed package.
    std::string packageName = "com.tallmoor.game";
    int versionCode = 10;
    std::string versionName = "1.0.0";
    std::string productName = "Tallmoor";

    // AudioManager; every stream answers the music stream's values. Without the audio
    // service getSystemService("audio") answers null.
    bool audioService = true;
    int musicVolume = 8;
    int musicMaxVolume = 15;

    // Motion sensors, written into the engine's input.
    bool gyroscopeSupported = true;
    engine::Vector3 gravity{0, -1, 0};
    engine::Vector3 userAcceleration{};

    // The screen in pixels and its safe area (x, y, width, height from the bottom left);
    // an empty safe area means the whole screen.
    int screenWidth = 1080;
    int screenHeight = 1920;
    engine::Rect safeArea{0, 0, 0, 0};

    // "Class.member" names (e.g. "android.media.AudioManager.getStreamVolume") whose calls
    // throw a Java exception after being logged.
    std::set<std::string> failingCalls;

    // The maker's SDK and the attribution SDK.
    SdkScript sdk;

    // The store's asset-pack delivery service and the network's reachability.
    AssetPackPhoneScript assetPacks;
};

}  // namespace device
