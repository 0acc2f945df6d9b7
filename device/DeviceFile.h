#pragma once
// The host's device file: a JSON object that sets members of the phone's script over a
// starting script. Every member is optional:
//
//   {"build": {"model", "manufacturer", "product", "device", "release", "sdkInt"},
//    "locale": "en-US",
//    "package": {"name", "versionCode", "versionName", "productName"},
//    "audio": {"service", "musicVolume", "musicMaxVolume"},
//    "sensors": {"gyroscope", "gravity": [x, y, z], "userAcceleration": [x, y, z]},
//    "screen": {"width", "height", "safeArea": [x, y, width, height]},
//    "failingCalls": ["android.media.AudioManager.getStreamVolume", ...],
//    "sdk": {"launchDelay", "onlineParams": {key: text}, "ads": {kind: {...} or null},
//            "bannerHeight", "networkAvailable", "safeArea", "channel", "uniqueId",
//            "gameTime", "hasAdCard", "userAge", "firstEcpm", "exitConfirmed",
//            "realNameResult", "campaign", "network", "adid", "adidListener"},
//    "notifications": {"enabled", "permissionAnswer": "granted" | "denied" |
//                      "deniedAndDontAskAgain"},
//    "assetPacks": {pack name: {"present", "content", "download": {...}, "bundleFrames",
//                               "bundleError"}},
//    "assetPackSource": folder, "network": "none" | "carrier" | "local"}
//
// The asset-pack members are those of device/assetpacks/AssetPackScript.h.
//
// An ad kind's members are those of SdkAdScript; null removes the kind (no fill). The file
// is outside input: an unknown member or a value of the wrong kind or range is one warning
// naming its JSON path, and that member keeps the starting value; a file that cannot be
// read or is not a JSON object is one warning and the starting script.
#include <filesystem>
#include <string>
#include <string_view>

#include "device/PhoneScript.h"

namespace device {

class DeviceFile {
public:
    static PhoneScript Read(const std::filesystem::path& path, PhoneScript script = {});
    // `name` labels the warnings.
    static PhoneScript Parse(std::string_view text, const std::string& name, PhoneScript script = {});
};

}  // namespace device
