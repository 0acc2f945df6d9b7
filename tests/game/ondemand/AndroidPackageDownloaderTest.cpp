/*
 * Drives one pack downloader against a scripted phone, frame by frame, and checks how each
 * download ends: success, time-out, delivery error, refused prompt, replacement or clean-up. A
 * test scripts the pack's delivery first, then starts it, because the callbacks fill the answer,
 * time and progress lists that the checks read. Progress read back as 0 is how the tests see that
 * no request is stored for a pack. Expected times are game time, counted in steps of half a
 * second.
 */
#include "game/Scripts/OnDemand/AndroidPackageDownloader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "device/assetpacks/AssetPackService.h"
#include "device/sdk/Sdk.h"
#include "engine/android/JavaNames.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "tests/support/PhoneTest.h"

namespace package_downloader_test {

using device::Phone;
using device::PhoneScript;
using Tallmoor::AndroidPackageDownloader;

// Has no behaviour of its own; it gives the downloader the live component it is constructed with.
class Runner : public engine::MonoBehaviour {
    ENGINE_OBJECT(Runner, engine::MonoBehaviour)
};
ENGINE_REGISTER(Runner, "Test.PackDownloadRunner")

constexpr const char* PACK = "gamelevel_a51_a100";
// Half a second is exact in binary floating point, so adding it up hundreds of times gives no
// rounding drift and the time-out moments fall on whole frames.
constexpr float DT = 0.5f;

class AndroidPackageDownloaderTest : public testing_support::PhoneTest {
protected:
    // The base set-up runs first because the objects below need its world. Tracked events are
    // cleared last, so an event sent during set-up cannot be mistaken for one of the download's;
    // the delivery error test expects the list to be empty.
    void SetUp() override {
        PhoneTest::SetUp();
        runner = engine::GameObject::Create("OnDemandManager")->AddComponent<Runner>();
        downloader = std::make_unique<AndroidPackageDownloader>(engine::Ref<engine::Behaviour>(runner));
        Tallmoor::Track::Inst()->setup = true;
        Tallmoor::PlayerPrefs::PRIVACY->Value(true);
        device::Sdk::ClearTrackedEvents();
    }

    // Starts from a default script each time and changes the one pack, so settings of an earlier
    // case in a loop do not leak into the next. Other packs keep their default delivery.
    void Script(const std::function<void(device::AssetPackDownloadScript&)>& change) {
        PhoneScript script;
        change(script.assetPacks.packs[PACK].download);
        Phone::Install(script);
    }
    // Starts the pack and notes each answer with the game time it came at.
    void Start(const std::string& pack = PACK) {
        downloader->StartDownload(
            pack,
            [this](bool ok) {
                answers.push_back(ok);
                answeredAt.push_back(engine::Time::time());
            },
            [this](float p) { progress.push_back(p); });
    }
    // Frames of DT until an answer comes (at most `limit` frames).
    void RunUntilAnswered(int limit = 1000) {
        // Stops as soon as an answer is in the list. A test that runs several downloads has to
        // clear the list before each one, or this returns without running a frame. The default
        // limit is 1000 × 0.5 = 500 seconds of game time.
        for (int i = 0; i < limit && answers.empty(); ++i) Frames(1, DT);
    }
    static std::size_t Retrievals() {
        return Phone::CallsTo(engine::android::JavaNames::ASSET_PACK_SERVICE, "retrieveAsync").size();
    }

    Runner* runner = nullptr;
    std::unique_ptr<AndroidPackageDownloader> downloader;
    std::vector<bool> answers;
    std::vector<float> answeredAt;
    std::vector<float> progress;
};

TEST_F(AndroidPackageDownloaderTest, PresentPackAnswersTrueInsideTheCallAndStoresNoRequest) {
    device::AssetPackService::SetInstalled(PACK, true);
    Start();
    EXPECT_EQ(answers, (std::vector<bool>{true})) << "before StartDownload returned";
    EXPECT_EQ(Retrievals(), 0u);
    EXPECT_EQ(downloader->GetDownloadProgress(PACK), 0.0f);
}

TEST_F(AndroidPackageDownloaderTest, SuccessIsReportedAndRecordedWithItsDuration) {
    // One scripted value is used up per frame: 0.3 is visible after the first frame, then 0.6 and
    // 0.9, then the request is done.
    Script([](auto& d) { d.progress = {0.3f, 0.6f, 0.9f}; });
    Start();
    Frames(1, DT);
    EXPECT_FLOAT_EQ(downloader->GetDownloadProgress(PACK), 0.3f);
    RunUntilAnswered();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    // Exact float comparison is fine here because the values are handed through without
    // arithmetic.
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f})) << "a done request reports no further progress";
    EXPECT_EQ(downloader->GetDownloadProgress(PACK), 0.0f) << "the entry is gone";
    const auto sent = device::Sdk::TrackedEvents();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().key, "asset_download");
    // The duration travels as quoted text; 1.5 seconds is three frames of 0.5.
    EXPECT_NE(sent.back().parameters.find(R"("bundle":"gamelevel_a51_a100","status":"success","duration":"1.5")"),
              std::string::npos)
        << sent.back().parameters;
}

TEST_F(AndroidPackageDownloaderTest, TimeOutsEndTheDownloadWithFailure) {
    struct Case {
        const char* what;
        std::vector<float> progress;
        float failsAt;  // game time of the answer
    };
    // Yields 0.2, 0.2009, 0.2, 0.2009 and so on. Each change is 0.0009, below the 0.001 that
    // counts as progress, so the stall clock keeps running although the number moves.
    std::vector<float> creeping = {0.2f};
    for (int i = 1; i <= 100; ++i) creeping.push_back(0.2f + 0.0009f * static_cast<float>(i % 2));
    // Each step is 0.002, above the 0.001 threshold, so the stall clock keeps restarting and the
    // total limit has to end the download.
    std::vector<float> steady;
    for (int i = 1; i <= 400; ++i) steady.push_back(0.002f * static_cast<float>(i));
    // The stall limit applies after a first change. A download that reports nothing is ended by
    // the total limit, just like one that moves steadily.
    const std::vector<Case> cases = {
        // 0.2 is reached in the first frame after the start; creeping within 0.001 is no change.
        {"stall after the first change", creeping, 2 * DT + AndroidPackageDownloader::STALL_TIMEOUT},
        {"no progress at all", {}, AndroidPackageDownloader::TOTAL_TIMEOUT},
        {"steady progress", steady, AndroidPackageDownloader::TOTAL_TIMEOUT},
    };
    for (const Case& c : cases) {
        Script([&](auto& d) {
            d.progress = c.progress;
            d.finishes = false;
        });
        // Without this the next wait would see the previous case's answer and end at once.
        answers.clear();
        answeredAt.clear();
        // Started after a frame of DT, which the total counts as its first step.
        Frames(1, DT);
        // Time zero lies one frame before the start. The first value arrives a frame after the
        // start, at 2 × 0.5 = 1 second on this scale, and the stall case counts its limit from
        // there.
        const float startedAt = engine::Time::time() - DT;
        Start();
        RunUntilAnswered();
        EXPECT_EQ(answers, (std::vector<bool>{false})) << c.what;
        ASSERT_EQ(answeredAt.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(answeredAt[0] - startedAt, c.failsAt) << c.what;
        EXPECT_EQ(downloader->GetDownloadProgress(PACK), 0.0f) << c.what << ": no entry after a time-out";
        // The entry has already gone, so cancelling finds nothing; two more frames give a second
        // answer the chance to show up.
        downloader->CancelDownload(PACK);
        Frames(2, DT);
        EXPECT_EQ(answers.size(), 1u) << c.what << ": cancelling afterwards does nothing";
    }
}

TEST_F(AndroidPackageDownloaderTest, TimeOutsStandStillWhileGameTimeDoes) {
    Script([](auto& d) {
        d.progress = {};
        d.finishes = false;
    });
    Start();
    // Frames still run but game time does not advance: 400 frames of 0.5 would otherwise add 200
    // seconds to the time-outs.
    engine::Time::SetTimeScale(0);
    Frames(400, DT);
    EXPECT_TRUE(answers.empty());
    // Needed for the wait below, which would otherwise use up its frames without reaching a
    // time-out.
    engine::Time::SetTimeScale(1);
    RunUntilAnswered();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}

TEST_F(AndroidPackageDownloaderTest, DeliveryErrorIsFailure) {
    Script([](auto& d) {
        d.progress = {0.5f};
        d.error = "InsufficientStorage";
    });
    Start();
    RunUntilAnswered();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_TRUE(device::Sdk::TrackedEvents().empty()) << "failures are not recorded";
}

TEST_F(AndroidPackageDownloaderTest, CellularPromptDecidesAWaitingDownload) {
    struct Case {
        const char* answer;
        bool success;
    };
    // The accepted case delivers the pack, and a pack that is present would answer true at once.
    // Installing a new script per case makes it absent again and restarts the count of prompts,
    // which is why 1 is expected in each round.
    for (const Case c : {Case{"Accepted", true}, Case{"Denied", false}, Case{"InternalError", false}}) {
        Script([&](auto& d) {
            d.status = "WaitingForWifi";
            d.confirmation = c.answer;
            d.confirmationFrames = 3;
        });
        answers.clear();
        Start();
        RunUntilAnswered();
        EXPECT_EQ(answers, (std::vector<bool>{c.success})) << c.answer;
        EXPECT_EQ(device::AssetPackService::ConfirmationsShown(), 1) << c.answer;
        EXPECT_EQ(downloader->GetDownloadProgress(PACK), 0.0f) << c.answer;
    }
}

TEST_F(AndroidPackageDownloaderTest, ReplacedRequestsMonitorReportsNothing) {
    Script([](auto& d) { d.progress = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}; });
    std::vector<std::string> heard;
    downloader->StartDownload(PACK, [&](bool ok) { heard.push_back(std::string("first ") + (ok ? "ok" : "failed")); },
                              {});
    // Two of the five scripted steps pass, so the first request is still under way when it is
    // replaced.
    Frames(2, DT);
    // A forced restart: the first request is cancelled and a second one stored.
    downloader->StartDownload(PACK, [&](bool ok) { heard.push_back(std::string("second ") + (ok ? "ok" : "failed")); },
                              {});
    // These frames give the first request's monitor its turn. Had it cleared the entry by pack
    // name, the progress below would read 0; had it reported the cancellation, "first failed"
    // would be heard.
    Frames(2, DT);
    EXPECT_TRUE(heard.empty()) << "the cancelled request's monitor stays silent";
    EXPECT_GT(downloader->GetDownloadProgress(PACK), 0.0f) << "and leaves the new entry alone";
    for (int i = 0; i < 20 && heard.empty(); ++i) Frames(1, DT);
    EXPECT_EQ(heard, (std::vector<std::string>{"second ok"}));
}

TEST_F(AndroidPackageDownloaderTest, ServiceErrorsAreLoggedAndAnswered) {
    const std::string service = engine::android::JavaNames::ASSET_PACK_SERVICE;
    Phone::Edit([&](PhoneScript& s) { s.failingCalls = {service + ".isPackDownloaded"}; });
    EXPECT_FALSE(downloader->IsDownloaded(PACK));
    EXPECT_TRUE(log.Contains("Error checking download status for gamelevel_a51_a100: "));

    // Replaces the failing list, so the presence check works again and the start gets as far as
    // the retrieval. The failure is answered inside the call; no frame runs before the check.
    Phone::Edit([&](PhoneScript& s) { s.failingCalls = {service + ".retrieveAsync"}; });
    Start();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_TRUE(log.Contains("Error starting download for gamelevel_a51_a100: "));
    EXPECT_EQ(downloader->GetDownloadProgress(PACK), 0.0f);
}

TEST_F(AndroidPackageDownloaderTest, CleanupCancelsEveryRequest) {
    Script([](auto& d) {
        d.progress = {0.5f};
        d.finishes = false;
    });
    Start(PACK);
    Start("storylevel_pet");
    // Lets both requests get under way before the clean-up. The frames after it would bring out a
    // late answer, and none comes: being cancelled this way is not reported as a failure.
    Frames(1, DT);
    downloader->Cleanup();
    Frames(2, DT);
    EXPECT_EQ(device::AssetPackService::RequestsInFlight(), 0u) << "both requests were cancelled";
    EXPECT_TRUE(answers.empty());
}

}  // namespace package_downloader_test
