// The host's device file of any bytes: never throws, and every number it sets is in the
// range the phone's script promises.
#include <cmath>

#include "device/DeviceFile.h"
#include "engine/core/Log.h"
#include "tests/fuzz/FuzzSupport.h"

// Parse runs outside any try block, so an exception leaving it ends the run as a finding.
// Unreadable input must also yield a script that passes the range checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const device::PhoneScript s = device::DeviceFile::Parse(fuzz::Text(data, size), "fuzz.json");
    fuzz::Expect(s.sdkInt >= 1 && s.sdkInt <= 1000, "an API level out of range");
    fuzz::Expect(s.screenWidth >= 1 && s.screenWidth <= 16384 && s.screenHeight >= 1 && s.screenHeight <= 16384,
                 "a screen out of range");
    fuzz::Expect(s.musicMaxVolume >= 1 && s.musicVolume >= 0 && s.musicVolume <= s.musicMaxVolume,
                 "a volume out of range");
    // Checking the sum covers all three axes at once: a NaN or infinity in one of them carries
    // through, and opposite infinities add up to NaN.
    fuzz::Expect(std::isfinite(s.gravity.x + s.gravity.y + s.gravity.z) &&
                     std::isfinite(s.userAcceleration.x + s.userAcceleration.y + s.userAcceleration.z),
                 "a sensor value that is not finite");
    fuzz::Expect(std::isfinite(s.sdk.launchDelay) && std::isfinite(s.sdk.firstEcpm), "an SDK number not finite");
    for (const auto& [kind, ad] : s.sdk.ads) fuzz::Expect(std::isfinite(ad.ecpm) && ad.showFrames >= 0, "a bad ad");
    return 0;
}
