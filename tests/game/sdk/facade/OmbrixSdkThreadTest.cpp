// Ad events on the SDK's thread, what the native side may send wrong, and the exception
// reporter on the engine log.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/tools/Logger.h"
#include "tests/game/sdk/facade/FacadeFixture.h"

namespace facade_test {

using Ombrix::AdResult;
using Ombrix::AdType;

// Installs a recording listener before each test and empties the log last, so the counts in a test
// cover only what that test logs.
class SdkThreadTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        Facade::SetAdListener(listener);
        log.Clear();
    }

    // Compared with exact numbers below, so a duplicate warning fails a test just as a lost one
    // does.
    size_t Warnings() const { return log.Count(engine::LogType::Warning); }
    // Adds two log types, so Warnings() + Failures() == 0 rules out warnings, errors and
    // exceptions in one check.
    size_t Failures() const { return log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception); }

    // Built by the member initializer, so it exists before SetUp hands it to the facade. The
    // fixture keeps its own reference, through which tests read the record and set throwIn.
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(SdkThreadTest, ShownVideoSendsItsEventsOnTheSdkThreadThenItsResult) {
    std::vector<AdResult> results;
    // A default-constructed id matches no running thread, so the comparison at the end also proves
    // that the callback ran.
    std::thread::id resultThread;
    Facade::ShowAd(AdType::VIDEO, [&](AdResult r) {
        results.push_back(r);
        resultThread = std::this_thread::get_id();
    });
    Frames(1);
    EXPECT_EQ(listener->Seen(),
              (std::vector<std::string>{"OnAdShow VIDEO admob 12.5", "OnAdRevenue VIDEO admob 12.5",
                                        "OnAdRewarded VIDEO admob 12.5", "OnAdClosed VIDEO admob 12.5"}));
    // The test body runs on the main thread, so an event delivered there would give an equal id
    // and fail.
    for (const auto& id : listener->Threads()) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_TRUE(results.empty()) << "the result message arrives with the next frame";
    Frames(1);
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::REWARD}));
    EXPECT_EQ(resultThread, std::this_thread::get_id());
    EXPECT_EQ(Warnings() + Failures(), 0u);
}

TEST_F(SdkThreadTest, AnAdThatIsNotReadyFailsToShow) {
    // Only the interstitial is changed; the two HasAd checks then show that readiness is held per
    // ad type.
    device::Phone::Edit([](device::PhoneScript& s) { s.sdk.ads["INTERSTITIAL"].ready = false; });
    EXPECT_FALSE(Facade::HasAd(AdType::INTERSTITIAL));
    EXPECT_TRUE(Facade::HasAd(AdType::VIDEO));
    std::vector<AdResult> results;
    Facade::ShowAd(AdType::INTERSTITIAL, [&](AdResult r) { results.push_back(r); });
    // Two frames, because a result message needs one more frame than the events of the same show.
    Frames(2);
    EXPECT_EQ(listener->Seen(), (std::vector<std::string>{"OnAdFailedToShow INTERSTITIAL admob 6.25"}));
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::FAIL}));
}

TEST_F(SdkThreadTest, WhatTheSdkThreadSendsWrongIsOneWarningEach) {
    // Serves the unknown-identifier case and the valid message after the loop. As the payload is
    // accepted there, only the identifier can be why the earlier one is not heard.
    const std::string goodAd = R"({"type":"VIDEO","networkName":"pangle","adUnitId":"u1","ecpm":3.5})";
    struct Case {
        const char* name;
        std::string text;
        size_t warnings;
    };
    // The faults move inward: the whole text, its top-level shape, the wrapped value, one field of
    // the ad, then the identifier's type. An unknown identifier in a readable message is not a
    // fault and logs nothing.
    const std::vector<Case> cases{
        {"not JSON", "OnAdShown{", 1},
        {"a JSON array", "[1,2]", 1},
        {"value not JSON", device::Sdk::Payload("OnAdShown", "admob"), 1},
        {"ecpm as text", device::Sdk::Payload("OnAdShown", R"({"type":"VIDEO","ecpm":"high"})"), 1},
        {"identifier as a number", R"({"identifier":5,"value":""})", 1},
        {"unknown identifier", device::Sdk::Payload("OnAdLoaded", goodAd), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        device::Sdk::SendAdEvent(c.text);
        Frames(1);
        EXPECT_EQ(Warnings(), c.warnings);
        EXPECT_EQ(Failures(), 0u);
        EXPECT_TRUE(listener->Seen().empty());
    }
    // Sent after six messages that reached no callback, to show that none of them stopped
    // delivery.
    device::Sdk::SendAdEvent(device::Sdk::Payload("OnAdClicked", goodAd));
    Frames(1);
    EXPECT_EQ(listener->Seen(), (std::vector<std::string>{"OnAdClicked VIDEO pangle 3.5"}))
        << "the listener still hears";
}

TEST_F(SdkThreadTest, AListenerThatThrowsIsOneWarningAndLaterEventsStillArrive) {
    listener->throwIn = "OnAdRevenue";
    Facade::ShowAd(AdType::VIDEO, [](AdResult) {});
    Frames(2);
    // The same four events as for a normal show: the call that throws is recorded too, and the two
    // after it still come.
    EXPECT_EQ(listener->Seen().size(), 4u);
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_TRUE(log.Contains("listener broke in OnAdRevenue"));
    EXPECT_EQ(Failures(), 0u);
}

TEST_F(SdkThreadTest, WithoutAListenerEventsAreIgnoredUnread) {
    Facade::SetAdListener(nullptr);
    // With a listener set, text that is not JSON costs one warning; zero here shows that the
    // listener is checked before the text is parsed.
    device::Sdk::SendAdEvent("not even JSON");
    Frames(1);
    EXPECT_EQ(Warnings() + Failures(), 0u);
}

TEST_F(SdkThreadTest, ResultMessagesThatDoNotReadAreOneWarningUnknownOnesRunNothing) {
    device::Phone::Edit([](device::PhoneScript& s) { s.sdk.ads["VIDEO"].result = ""; });
    int called = 0;
    Facade::ShowAd(AdType::VIDEO, [&](AdResult) { ++called; });
    // Bare text instead of a JSON object, so no identifier can be read from it: one warning.
    device::Sdk::SendRawResult("COMPLETE");
    Frames(1);
    EXPECT_EQ(Warnings(), 1u);
    log.Clear();
    // Both messages are readable JSON: one carries an identifier that no waiting callback has, the
    // other carries none. Neither warns, and neither may use up the callback of the show above.
    device::Sdk::SendResult("00000000-0000-4000-8000-000000000000", "COMPLETE");
    device::Sdk::SendRawResult(R"({"value":"REWARD"})");
    Frames(1);
    EXPECT_EQ(Warnings() + Failures(), 0u);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(Ombrix::Actions::WaitingCount(), 1u);
}

TEST_F(SdkThreadTest, ErrorsAndExceptionsAreReportedOnceUntilTheTextChanges) {
    // Only the last reported text is remembered. The second A is dropped as a repeat, boom differs
    // and is sent, and the third A is sent again because boom came between. Warnings and plain
    // lines are not reported, whichever logger writes them.
    engine::Log::Error("A");
    engine::Log::Error("A");
    engine::Log::Warning("just a warning");
    engine::Log::Info("just a line");
    engine::Log::Exception("boom", "Tallmoor.GameLevel.Update");
    engine::Log::Error("A");
    Tallmoor::Logger::Warn("埋点未初始化", "k");
    EXPECT_EQ(device::Sdk::ReportedExceptions(),
              (std::vector<std::string>{"message:A stack:", "message:boom stack:at Tallmoor.GameLevel.Update",
                                        "message:A stack:"}));
    // Holds the text as it was sent, stack part included, not the bare log message.
    EXPECT_EQ(Facade::Instance()->lastErrorMessage, "message:A stack:");
}

TEST_F(SdkThreadTest, ReporterFollowsTheSwitchAndTheComponentsEnabledState) {
    Facade* facade = Facade::Instance();
    Facade::SetAutoCollectException(false);
    // The three errors have different texts, so the repeat check cannot be what hides the first
    // two. Errors logged while reporting is off are dropped, not held: neither shows up once it is
    // on again.
    engine::Log::Error("off");
    Facade::SetAutoCollectException(true);
    facade->SetEnabled(false);
    engine::Log::Error("disabled");
    facade->SetEnabled(true);
    engine::Log::Error("on");
    EXPECT_EQ(device::Sdk::ReportedExceptions(), (std::vector<std::string>{"message:on stack:"}));
}

TEST_F(SdkThreadTest, ErrorsLoggedOnAnotherThreadAreReportedFromTheMainLoop) {
    std::thread worker([] { engine::Log::Error("from a worker"); });
    // Joining first makes sure the error is already logged, so the empty list below means that the
    // report waits for a frame. Errors logged on the main thread are reported without one.
    worker.join();
    EXPECT_TRUE(device::Sdk::ReportedExceptions().empty());
    Frames(1);
    EXPECT_EQ(device::Sdk::ReportedExceptions(), (std::vector<std::string>{"message:from a worker stack:"}));
}

}  // namespace facade_test
