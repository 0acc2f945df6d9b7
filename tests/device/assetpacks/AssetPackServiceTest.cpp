/*
 * Runs asset pack requests against a scripted phone and checks what the caller sees from frame to
 * frame. A test writes its script, installs a phone from it, starts a request through AssetPacks
 * and steps time with Frames, reading progress, status and error in between. The script has to be
 * in place before the request starts, since it decides the request's course. The remaining tests
 * change the network while the phone runs and read script fields from JSON, where a bad field
 * leaves the old value and logs a warning.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "device/Phone.h"
#include "device/assetpacks/AssetPackService.h"
#include "engine/android/AssetPacks.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Application.h"
#include "tests/support/PhoneTest.h"

namespace asset_pack_service_test {

using device::AssetPackService;
using device::Phone;
using device::PhoneScript;
using engine::android::AssetPackConfirmationResult;
using engine::android::AssetPackError;
using engine::android::AssetPacks;
using engine::android::AssetPackStatus;

class AssetPackServiceTest : public testing_support::PhoneTest {
protected:
    // Starts from a default script, lets the caller change it and installs the result in place of
    // the phone the fixture set up. Loops call it once per case, so a case does not inherit packs
    // or counters from the one before.
    void InstallWith(const std::function<void(PhoneScript&)>& change) {
        PhoneScript script;
        change(script);
        Phone::Install(script);
    }
};

TEST_F(AssetPackServiceTest, RetrievalFollowsTheScriptFrameByFrameAndInstallsThePack) {
    InstallWith([](PhoneScript& s) { s.assetPacks.packs["storylevel_pet"].download.progress = {0.5f, 0.9f}; });
    EXPECT_FALSE(AssetPacks::IsPackDownloaded("storylevel_pet"));
    const auto request = AssetPacks::RetrieveAssetPackAsync("storylevel_pet");
    EXPECT_EQ(request->status(), AssetPackStatus::Pending);
    std::vector<float> seen;
    // The limit of 10 stops the loop if the request never finishes; the comparison below then
    // fails instead of the test hanging.
    while (!request->isDone() && seen.size() < 10) {
        Frames(1);
        seen.push_back(request->downloadProgress());
    }
    // The script holds two values, 0.5 and 0.9. The third frame finishes the request, and that is
    // where 1.0 comes from.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.9f, 1.0f})) << "one value a frame, then done";
    EXPECT_EQ(request->error(), AssetPackError::NoError);
    EXPECT_EQ(request->status(), AssetPackStatus::Completed);
    EXPECT_TRUE(AssetPacks::IsPackDownloaded("storylevel_pet"));
}

TEST_F(AssetPackServiceTest, OutcomesOfARequest) {
    // One row of the table: the pack asked for, how its download is scripted, whether the test
    // cancels it, and the end state expected.
    struct Case {
        const char* what;
        std::string pack;
        device::AssetPackDownloadScript download;
        bool cancel;
        AssetPackError error;
        AssetPackStatus status;
    };
    // One frame of progress at 0.3, then the named error in place of success.
    device::AssetPackDownloadScript failing;
    failing.progress = {0.3f};
    failing.error = "NetworkError";
    device::AssetPackDownloadScript hanging;
    hanging.progress = {0.3f};
    // Without an end of its own the download is still running when the test cancels it, so the
    // Canceled result can only come from AttemptCancel.
    hanging.finishes = false;
    const std::vector<Case> cases = {
        {"scripted error", "differencelevel", failing, false, AssetPackError::NetworkError, AssetPackStatus::Failed},
        {"unknown pack", "no_such_pack", {}, false, AssetPackError::PackUnavailable, AssetPackStatus::Failed},
        {"cancelled", "differencelevel", hanging, true, AssetPackError::Canceled, AssetPackStatus::Canceled},
    };
    for (const Case& c : cases) {
        // The script is set for differencelevel in every row. The unknown pack row asks for
        // another name, so its default download script plays no part in the outcome.
        InstallWith([&](PhoneScript& s) { s.assetPacks.packs["differencelevel"].download = c.download; });
        const auto request = AssetPacks::RetrieveAssetPackAsync(c.pack);
        Frames(1);
        // Cancelled after one frame, when the request has already begun, and not before its start.
        if (c.cancel) request->AttemptCancel();
        Frames(3);
        EXPECT_TRUE(request->isDone()) << c.what;
        EXPECT_EQ(request->error(), c.error) << c.what;
        EXPECT_EQ(request->status(), c.status) << c.what;
        // A request that fails or is cancelled must not leave its pack marked as downloaded.
        EXPECT_FALSE(AssetPacks::IsPackDownloaded(c.pack)) << c.what;
    }
}

TEST_F(AssetPackServiceTest, HangingRequestHoldsItsLastProgress) {
    InstallWith([](PhoneScript& s) {
        s.assetPacks.packs["differencelevel"].download.progress = {0.4f};
        s.assetPacks.packs["differencelevel"].download.finishes = false;
    });
    const auto request = AssetPacks::RetrieveAssetPackAsync("differencelevel");
    // Far more frames than the single scripted progress value, so the request has run out of
    // script and must hold at 0.4 without turning done.
    Frames(50);
    EXPECT_FALSE(request->isDone());
    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.4f);
}

TEST_F(AssetPackServiceTest, WaitingForWifiMovesOnlyAfterTheCellularPromptIsAccepted) {
    // Both answers run through the same steps and differ only in what happens once the prompt is
    // answered.
    for (const std::string answer : {"Accepted", "Denied"}) {
        // Capturing answer by reference is enough because InstallWith runs the lambda before it
        // returns.
        InstallWith([&](PhoneScript& s) {
            auto& d = s.assetPacks.packs["storylevel_pet"].download;
            d.status = "WaitingForWifi";
            d.progress = {0.5f};
            d.confirmation = answer;
            d.confirmationFrames = 2;
        });
        const auto request = AssetPacks::RetrieveAssetPackAsync("storylevel_pet");
        // Three frames would be enough to use up the one progress value if the download were
        // moving; the status shows that it is not.
        Frames(3);
        EXPECT_EQ(request->status(), AssetPackStatus::WaitingForWifi) << answer;
        const auto prompt = AssetPacks::RequestToUseMobileDataAsync();
        Frames(1);
        EXPECT_FALSE(prompt->isDone()) << "answered after two frames";
        Frames(1);
        ASSERT_TRUE(prompt->isDone());
        const bool accepted = answer == "Accepted";
        EXPECT_EQ(prompt->result(),
                  accepted ? AssetPackConfirmationResult::Accepted : AssetPackConfirmationResult::Denied);
        // The answer takes effect in the frame that completes the prompt: an accepted request is
        // already Downloading here, while a denied one goes on waiting and does not fail.
        EXPECT_EQ(request->status(), accepted ? AssetPackStatus::Downloading : AssetPackStatus::WaitingForWifi);
        // The count is 1 in the second pass too, so installing a phone starts it again from zero.
        EXPECT_EQ(AssetPackService::ConfirmationsShown(), 1);
    }
}

TEST_F(AssetPackServiceTest, InstalledPackIsCopiedOntoTheDeviceAndItsBundleReadsFromThere) {
    const auto source = DataDir() / "source";
    std::filesystem::create_directories(source / "storylevel_pet/Assets");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // install below copies the folder.
    std::ofstream(source / "storylevel_pet/Assets/storylevel_pet.note.txt") << "from the pack";
    InstallWith([&](PhoneScript& s) {
        s.assetPacks.source = source;
        s.assetPacks.packs["storylevel_pet"].present = true;
        // Two frames to load the bundle: still pending with a null bundle after the first, done
        // after the second.
        s.assetPacks.packs["storylevel_pet"].bundleFrames = 2;
    });
    std::filesystem::remove_all(source);  // the device keeps its own copy

    const auto request = AssetPacks::LoadAssetBundleAsync("storylevel_pet");
    Frames(1);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->assetBundle(), nullptr);
    Frames(1);
    ASSERT_TRUE(request->isDone());
    engine::AssetBundle* bundle = request->assetBundle();
    ASSERT_NE(bundle, nullptr);
    // generic_string writes forward slashes on every platform, which is the form folder() is
    // compared in.
    EXPECT_EQ(bundle->folder(), AssetPackService::InstalledFolder("storylevel_pet").generic_string());
    const auto text = bundle->LoadAsset("Assets/storylevel_pet.note.txt");
    ASSERT_TRUE(text) << text.message;
    // The cast is unchecked and relies on a .txt asset being loaded as a TextAsset. The source
    // folder is gone by now, so the text must come from the device's copy.
    EXPECT_EQ(static_cast<engine::TextAsset*>(text.asset)->text(), "from the pack");
    // A path that climbs out of the bundle's folder is answered like a file that does not exist.
    EXPECT_EQ(bundle->LoadAsset("../escape.txt").status, engine::AssetStatus::NotExist);

    const auto absent = AssetPacks::LoadAssetBundleAsync("differencelevel");
    Frames(1);
    EXPECT_EQ(absent->error(), AssetPackError::PackUnavailable) << "no bundle of a pack not on the device";
}

TEST_F(AssetPackServiceTest, ReachabilityFollowsTheScriptMidRun) {
    using engine::Application;
    using engine::NetworkReachability;
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Phone::Edit([](PhoneScript& s) { s.assetPacks.network = "carrier"; });
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Phone::Edit([](PhoneScript& s) { s.assetPacks.network = "none"; });
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    // An unknown network name counts as no connection, and the warning quotes the name so that a
    // typo in a script can be found.
    Phone::Edit([](PhoneScript& s) { s.assetPacks.network = "wifi?"; });
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(log.Contains("network 'wifi?'"));
}

TEST_F(AssetPackServiceTest, DeviceFileFieldsAreReadAndBadOnesKeepTheirDefaults) {
    device::AssetPackPhoneScript script;
    // The first two packs hold good fields. The third has three bad ones: present as a string, a
    // progress list of [2] and finishes as a number.
    device::ReadAssetPackFields(nlohmann::json::parse(R"({
        "assetPacks": {
            "storylevel_pet": {"present": true, "download": {"progress": [0.1, 0.6], "error": "NetworkError",
                                "status": "WaitingForWifi", "confirmation": "Denied", "confirmationFrames": 3}},
            "extra_pack": {"bundleFrames": 4, "bundleError": "AccessDenied"},
            "differencelevel": {"present": "yes", "download": {"progress": [2], "finishes": 0}}
        },
        "assetPackSource": "/packs",
        "network": "carrier"
    })"),
                                script);
    const auto& story = script.packs.at("storylevel_pet");
    EXPECT_TRUE(story.present);
    EXPECT_EQ(story.download.progress, (std::vector<float>{0.1f, 0.6f}));
    EXPECT_EQ(story.download.error, "NetworkError");
    EXPECT_EQ(story.download.status, "WaitingForWifi");
    EXPECT_EQ(story.download.confirmation, "Denied");
    EXPECT_EQ(story.download.confirmationFrames, 3);
    EXPECT_EQ(script.packs.at("extra_pack").bundleFrames, 4);
    EXPECT_EQ(script.packs.at("extra_pack").bundleError, "AccessDenied");
    const auto& difference = script.packs.at("differencelevel");
    EXPECT_FALSE(difference.present);
    // A bad entry rejects the whole progress list, so the four default values remain and not a
    // list of one.
    EXPECT_EQ(difference.download.progress.size(), 4u) << "the default ramp stays";
    EXPECT_TRUE(difference.download.finishes);
    EXPECT_EQ(script.source, "/packs");
    EXPECT_EQ(script.network, "carrier");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 3u) << "one warning per bad field";

    // Reads into the script already filled above. Neither an array for assetPacks nor the name
    // wifi is accepted, so network stays carrier and the warnings go from 3 to 5.
    device::ReadAssetPackFields(nlohmann::json::parse(R"({"assetPacks": [], "network": "wifi"})"), script);
    EXPECT_EQ(script.network, "carrier");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 5u);
}

}  // namespace asset_pack_service_test
