// The device file's asset-pack and network fields of any bytes: whatever is read keeps the
// script usable (progress within 0 to 1, frame counts within their range, a known network).
#include <nlohmann/json.hpp>

#include "device/assetpacks/AssetPackScript.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (json.is_discarded()) return 0;
    device::AssetPackPhoneScript script;
    device::ReadAssetPackFields(json, script);
    fuzz::Expect(script.network == "none" || script.network == "carrier" || script.network == "local",
                 "an unknown network");
    for (const auto& [name, pack] : script.packs) {
        fuzz::Expect(!name.empty(), "a pack without a name");
        for (const float p : pack.download.progress) fuzz::Expect(p >= 0 && p <= 1, "progress outside 0 to 1");
        fuzz::Expect(pack.bundleFrames >= 0 && pack.bundleFrames <= 1000000, "bundle frames out of range");
        fuzz::Expect(pack.download.confirmationFrames >= 0 && pack.download.confirmationFrames <= 1000000,
                     "confirmation frames out of range");
    }
    return 0;
}
