#pragma once
// What the simulated asset-pack delivery service and the network answer: the packs the
// store knows, which are on the device at install, how a retrieval goes frame by frame,
// the cellular data prompt's answer, and the network's reachability. Part of the phone's
// script; ReadAssetPackFields fills it from a device file.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace device {

// One retrieval, counted in frames from the frame after the request.
struct AssetPackDownloadScript {
    // Status before the download moves: "" none, "WaitingForWifi" (until the player accepts
    // the cellular prompt) or "RequiresUserConfirmation" (never moves on).
    std::string status;
    // The progress of each frame of the download, in order; the last value holds after.
    std::vector<float> progress = {0.25f, 0.5f, 0.75f, 1.0f};
    // After the list: done (with `error`), or hanging at the last value.
    bool finishes = true;
    // "" or "NoError": the pack is installed; else an error name ("NetworkError", ...).
    std::string error;
    // The cellular prompt: "Accepted", "Denied" or an error name, answered this many frames
    // after it is shown.
    std::string confirmation = "Accepted";
    int confirmationFrames = 1;
};

struct AssetPackScript {
    // On the device at install.
    bool present = false;
    // The pack's assets (laid out like the asset root); empty: <assetPackSource>/<name>.
    std::filesystem::path content;
    AssetPackDownloadScript download;
    // The bundle request of an installed pack: frames it takes and its error ("" none).
    int bundleFrames = 1;
    std::string bundleError;
};

struct AssetPackPhoneScript {
    // The packs the store knows, read when the phone is installed; any other name is
    // unavailable. A retrieval keeps the download script it started with.
    std::map<std::string, AssetPackScript> packs = {
        {"storylevel_pet", {}},     {"differencelevel", {}},   {"gamelevel_a51_a100", {}}, {"gamelevel_b01_b50", {}},
        {"gamelevel_b51_b100", {}}, {"gamelevel_c01_c50", {}}, {"gamelevel_c51_c100", {}}, {"gamelevel_d01_d50", {}},
    };
    // The folder holding one folder of assets per pack (the checkout's assets/Packs).
    std::filesystem::path source;
    // "none", "carrier" or "local"; read at each call, so an edit takes effect at once.
    std::string network = "local";
};

// Reads "assetPacks" ({name: {present, content, download: {status, progress, finishes,
// error, confirmation, confirmationFrames}, bundleFrames, bundleError}}), "assetPackSource"
// and "network" of a device file's object into `script`. A field of the wrong kind is one
// warning and keeps its value; other keys are not this reader's.
void ReadAssetPackFields(const nlohmann::json& object, AssetPackPhoneScript& script);

}  // namespace device
