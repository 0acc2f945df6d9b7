#pragma once
// What the game may know about the device, read from the phone's Java side at each call.
// Off the phone every answer is "Unknown".
#include <string>

namespace engine {

class SystemInfo {
public:
    static constexpr const char* UNKNOWN = "Unknown";

    // android.os.Build.MODEL, e.g. "Pixel 7".
    static std::string deviceModel();
    // android.os.Build.DEVICE, the device's code name.
    static std::string deviceName();
    // "Android OS <release> / API-<sdk>", e.g. "Android OS 14 / API-34".
    static std::string operatingSystem();
};

}  // namespace engine
