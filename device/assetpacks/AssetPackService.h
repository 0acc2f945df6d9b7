#pragma once
// The simulated asset-pack delivery service and network state: the Java classes the
// engine calls (JavaNames::ASSET_PACK_SERVICE, JavaNames::NETWORK_STATE), the packs on
// the device, and the requests in flight, which move on once per frame (Step) as the
// phone's script says. An installed pack's assets are copied from its content folder into
// <persistent data>/asset_packs/<name>, where its bundle reads them.
#include <cstddef>
#include <filesystem>
#include <string>

#include "device/assetpacks/AssetPackScript.h"

namespace device {

class AssetPackService {
public:
    // The phone calls it when installed: registers the classes, forgets every request and
    // installs the packs the script has present.
    static void Install(const AssetPackPhoneScript& script);
    // One frame of every request and prompt in flight.
    static void Step();
    // Forgets the requests in flight (fresh world); installed packs stay.
    static void Reset();

    static bool IsInstalled(const std::string& packName);
    // A pack arriving or removed outside the game (tests, the host).
    static void SetInstalled(const std::string& packName, bool installed);
    static std::filesystem::path InstalledFolder(const std::string& packName);
    static std::size_t RequestsInFlight();
    static int ConfirmationsShown();
};

}  // namespace device
