// Every operation's native call and answer on the phone, and its answer off the device.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/android/JavaBridge.h"
#include "engine/android/JavaException.h"
#include "engine/core/Application.h"
#include "engine/ui/Screen.h"
#include "tests/game/sdk/facade/FacadeFixture.h"

namespace facade_test {

using Ombrix::AdType;
using Ombrix::EventEndPoint;
using Ombrix::TrackParameters;

// Compares what facade operations do on a simulated phone with what they do where no native side
// can be called. On the phone a test edits the phone's script, calls the facade, and then reads
// the recorded calls or the returned answer; answers that travel as messages need a Frames call
// before they show. The fixture starts the facade first and clears the calls made by that start,
// so that a test sees only its own. The off-device fixture switches the platform instead and
// expects fixed answers and an untouched phone.
class NativeCallsTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        // Creating the facade makes native calls of its own. Without this and the clearing below,
        // they would turn up in the first TakeCalls().
        Facade::Instance();
        device::Phone::ClearCalls();
    }

    // Every call the phone received since the last look, as "Class#method(args)".
    static std::vector<std::string> TakeCalls() {
        std::vector<std::string> out;
        for (const auto& call : device::Phone::Calls()) out.push_back(call.ToString());
        // Reading also empties the record, so successive looks do not overlap and each row of a
        // table is judged alone.
        device::Phone::ClearCalls();
        return out;
    }
};

TEST_F(NativeCallsTest, EachOperationCallsItsMethodWithItsArgumentsInOrder) {
    const std::string sdk = std::string(SDK) + "#";
    const std::string activity = "object(com.tallmoor.engine.GameActivity)";
    // One row pairs an operation with the complete list of phone calls it may cause, so an extra
    // call fails the row just as a missing one does.
    struct Case {
        std::function<void()> call;
        std::vector<std::string> expected;
    };
    // The rows also fix how values are converted on the way out. A bool property travels as the
    // text "True" and 0.1f as "0.1", while showNativeAd2 and showRateDialog receive real booleans
    // and numbers. Rect sides are cut, not rounded: 10.7 becomes 10 and 300.9 becomes 300. An
    // empty parameter set and a missing ad type are both sent as an empty string. SetExtraFeature
    // is the one row with two entries, because it first reads the current activity and then passes
    // it on.
    const std::vector<Case> cases{
        {[] { Facade::SetExtraFeature("doubleLoadAd"); },
         {"com.tallmoor.engine.GameActivity.currentActivity",
          "com.corvane.ombrix.extension.Extensions.setExtraFeature(" + activity + ", \"doubleLoadAd\")"}},
        {[] { Facade::SetUserProperty(EventEndPoint::ZK, "has_gyro", true); },
         {sdk + R"(setUserProperty("ZK", "has_gyro", "True"))"}},
        {[] { Facade::SetUserProperty(EventEndPoint::ZK, "ratio", 0.1f); },
         {sdk + R"(setUserProperty("ZK", "ratio", "0.1"))"}},
        {[] { Facade::SetUserProperty(EventEndPoint::UMENG, "abtest", std::string("new_adcompare_20250826_B")); },
         {sdk + R"(setUserProperty("UMENG", "abtest", "new_adcompare_20250826_B"))"}},
        {[] { Facade::TrackEvent(EventEndPoint::ADJUST, "rz6naw", TrackParameters{}); },
         {sdk + R"(trackEvent("ADJUST", "rz6naw", ""))"}},
        {[] { Facade::TrackRegisterDomestic("wechat", true); },
         {sdk + R"(trackEvent("FIREBASE", "domestic_register", "{\"method\":\"wechat\",\"success\":true}"))"}},
        {[] { Facade::HideBanner(); }, {sdk + "hideBanner()"}},
        {[] { Facade::ShowAdDebugger(); }, {sdk + "showAdDebugger()"}},
        {[] { Facade::ShowPrivatePolicy(); }, {sdk + "showPrivatePolicy()"}},
        {[] { Facade::ShowTerms(); }, {sdk + "showTerms()"}},
        {[] { Facade::ShowFeedback(); }, {sdk + "showFeedback()"}},
        {[] { Facade::Rate(); }, {sdk + "rate()"}},
        {[] { Facade::ShowNativeAd("native_card", engine::Rect(10.7f, 20, 300.9f, 250)); },
         {sdk + R"(showNativeAd("native_card", 10, 20, 300, 250))"}},
        {[] { Facade::ShowNativeAdCenterHorizontal("native_card", 600, 300, true, 24); },
         {sdk + R"(showNativeAd2("native_card", 600, 300, true, 24))"}},
        {[] { Facade::HideNativeAd(); }, {sdk + "hideNativeAd()"}},
        {[] { Facade::ShowAdCard("Level_3", "选择关卡界面"); },
         {sdk + R"(showAdCard("{\"scene_id\":\"Level_3\",\"area_id\":\"选择关卡界面\"}"))"}},
        {[] { Facade::DisableAd(); }, {sdk + R"(disableAd(""))"}},
        {[] { Facade::DisableAd(AdType::SPLASH); }, {sdk + R"(disableAd("SPLASH"))"}},
        {[] { Facade::SkipSplashAdOnce(); }, {sdk + "skipSplashAdOnce()"}},
        {[] { Facade::ShowRateDialog(true, 4); }, {sdk + "showRateDialog(true, 4)"}},
        {[] { Facade::ShowFeedbackTips(); }, {sdk + "showFeedbackTips()"}},
        {[] { Facade::LogCustom("step 3"); }, {sdk + R"(logCustom("step 3"))"}},
        {[] { Facade::ReportException("message:x stack:"); }, {sdk + R"(reportException("message:x stack:"))"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Adds the row's index to a failure message, since the rows have no names.
        SCOPED_TRACE(i);
        cases[i].call();
        EXPECT_EQ(TakeCalls(), cases[i].expected);
    }
    EXPECT_TRUE(engine::android::JavaBridge::UnhandledCalls().empty());
}

TEST_F(NativeCallsTest, AnswersComeFromTheSdk) {
    // The two switches test how flag texts are read: " TRUE " counts as true despite its blanks
    // and capitals, while "yes" is not recognized.
    device::Phone::Edit([](device::PhoneScript& s) {
        s.sdk.onlineParams = {{"adConfiguration", R"({"a":"1"})"},
                              {Facade::REPLACE_NOT_FILL_VIDEO, " TRUE "},
                              {Facade::HIGH_VALUE_INTERSTITIAL, "yes"}};
        s.sdk.userAge = 12;
        s.sdk.firstEcpm = 0.25f;
        s.sdk.hasAdCard = true;
    });
    EXPECT_EQ(Facade::GetOnlineParam("adConfiguration"), R"({"a":"1"})");
    // A parameter that the SDK does not have comes back as an empty string rather than as an
    // error.
    EXPECT_EQ(Facade::GetOnlineParam("missing"), "");
    EXPECT_TRUE(Facade::IsReplaceNotFillVideoToInterstitial());
    EXPECT_FALSE(Facade::IsHighValueInterstitialReplaceVideo()) << "a text that is no flag leaves the switch off";
    EXPECT_EQ(Facade::GetBannerHeight(), 150);
    EXPECT_TRUE(Facade::CheckNetworkAvailable());
    EXPECT_TRUE(Facade::IsGameTime());
    EXPECT_EQ(Facade::GetChannel(), "googleplay");
    EXPECT_EQ(Facade::GetUniqueId(), device::PhoneScript{}.sdk.uniqueId);
    EXPECT_EQ(Facade::GetUserAge(), 12);
    EXPECT_EQ(Facade::GetFirstEcpm(), 0.25f);
    EXPECT_TRUE(Facade::HasAdCard());
    EXPECT_EQ(Facade::safeArea(), engine::Rect(0, 96, 1080, 2304));
}

TEST_F(NativeCallsTest, SafeAreaThatDoesNotReadFallsBackToTheScreens) {
    // The fallback differs from the phone's own area of (0, 96, 1080, 2304), so the checks can
    // tell which source was used.
    engine::Screen::SetSafeArea(engine::Rect(0, 40, 1080, 1840));
    // Three ways to be unreadable: too few fields, four fields that are not numbers, and no text
    // at all.
    for (const char* text : {"1-2-3", "a-b-c-d", ""}) {
        SCOPED_TRACE(text);
        device::Phone::Edit([&](device::PhoneScript& s) { s.sdk.safeArea = text; });
        EXPECT_EQ(Facade::safeArea(), engine::Rect(0, 40, 1080, 1840));
    }
    // Fields are split at the dashes and read as floating-point numbers, so 1.5e2 gives 150. A
    // fifth field is ignored.
    device::Phone::Edit([](device::PhoneScript& s) { s.sdk.safeArea = "0-1.5e2-1080-2000-extra"; });
    EXPECT_EQ(Facade::safeArea(), engine::Rect(0, 150, 1080, 2000));
}

TEST_F(NativeCallsTest, SafeAreaWithNumbersBeyondAnyScreenIsRefusedWithOneWarning) {
    engine::Screen::SetSafeArea(engine::Rect(0, 40, 1080, 1840));
    // These texts have four fields each, and the refusal concerns their size. 1e39 exceeds the
    // largest float, about 3.4e38, inf and nan are not finite, and 2e6 fits a float but is still
    // too large for a screen.
    for (const char* text : {"1e39-0-0-0", "0-0-1080-1e39", "inf-0-1080-2000", "0-nan-1080-2000", "0-0-2e6-2000"}) {
        SCOPED_TRACE(text);
        // Clearing on each round makes the count of one warning apply to a single text instead of
        // adding up over the loop.
        log.Clear();
        device::Phone::Edit([&](device::PhoneScript& s) { s.sdk.safeArea = text; });
        EXPECT_EQ(Facade::safeArea(), engine::Rect(0, 40, 1080, 1840));
        EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    }
}

TEST_F(NativeCallsTest, UserPropertyOfAnotherKindFailsBeforeAnyCall) {
    try {
        Facade::SetUserProperty(EventEndPoint::ZK, "list", std::vector<int>{1});
        FAIL() << "a list was sent";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "only support primitive type");
    }
    // The type is checked before anything is sent, so a refused value leaves no partial call
    // behind.
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(NativeCallsTest, DialogsAnswerByResultMessage) {
    std::vector<std::string> seen;
    Facade::Exit([&] { seen.push_back("exit"); });
    Facade::ShowSchoolAgeDialog(12, [&] { seen.push_back("dismissed"); });
    Facade::ShowRealNameAuthDialog([&](Ombrix::RealNameResult r) {
        seen.push_back(std::string("real name ") + (r.success ? "ok" : "no") + (r.isAdultOrSkip ? " adult" : " minor"));
    });
    // While game time lasts the call returns true and the callback stays silent, which is why "out
    // of time" is absent from the list checked below.
    EXPECT_TRUE(Facade::CheckGameTime([&] { seen.push_back("out of time"); }));
    const auto ageCalls = SdkCalls("showSchoolAgeDialog");
    ASSERT_EQ(ageCalls.size(), 1u);
    // The first 24 characters end right after "12, ". What follows is left out of the comparison.
    EXPECT_EQ(ageCalls[0].substr(0, 24), "showSchoolAgeDialog(12, ");
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"exit", "dismissed", "real name ok adult"}));

    // With game time over, the same call returns false and its callback arrives with the next
    // frame.
    device::Phone::Edit([](device::PhoneScript& s) { s.sdk.gameTime = false; });
    EXPECT_FALSE(Facade::CheckGameTime([&] { seen.push_back("out of time"); }));
    Frames(1);
    EXPECT_EQ(seen.back(), "out of time");
}

TEST_F(NativeCallsTest, AttributionAnswersComeOnTheAttributionThread) {
    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
    const auto record = [&](std::string v) {
        seen.push_back(v);
        threads.push_back(std::this_thread::get_id());
    };
    Facade::GetCampaign(record);
    Facade::GetAdjustId(record);
    EXPECT_TRUE(seen.empty());
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"organic", device::PhoneScript{}.sdk.adid}));
    // The answers must come on some thread other than the one that runs the frames, so callers of
    // these two operations cannot count on being on the main thread.
    for (const auto& id : threads) EXPECT_NE(id, std::this_thread::get_id());

    // An attribution SDK without the listener form answers at once.
    device::Phone::Edit([](device::PhoneScript& s) { s.sdk.adidListener = false; });
    seen.clear();
    Facade::GetAdjustId([&](std::string v) { seen.push_back(v); });
    // No frame runs between the request and this check, so the value must have arrived inside the
    // call.
    EXPECT_EQ(seen, (std::vector<std::string>{device::PhoneScript{}.sdk.adid}));
}

TEST_F(NativeCallsTest, NativeFailuresReachTheCaller) {
    device::Phone::Edit([](device::PhoneScript& s) {
        // Failing calls are named with a dot between class and method, unlike the "#" in recorded
        // calls. The user's age comes from a different class than the online parameters, so the
        // two checks cover separate native paths.
        s.failingCalls = {std::string(SDK) + ".getOnlineParam", "com.corvane.policy.CvPolicySDK.getUserAge"};
    });
    EXPECT_THROW(Facade::GetOnlineParam("x"), engine::android::JavaException);
    EXPECT_THROW(Facade::GetUserAge(), engine::android::JavaException);
}

// Off the device: the editor, where no native side exists.
class OffDeviceTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        // The platform is switched after the base set-up, and from here on the facade has to
        // answer without the native side.
        engine::Application::SetPlatform(engine::RuntimePlatform::Editor);
        engine::Screen::SetSafeArea(engine::Rect(0, 0, 1080, 1800));
    }
};

TEST_F(OffDeviceTest, EveryOperationTakesItsFixedAnswerAndNothingReachesThePhone) {
    EXPECT_FALSE(Ombrix::NativeInterface::CheckCallable());
    EXPECT_EQ(Facade::GetOnlineParam("adConfiguration"), "");
    EXPECT_FALSE(Facade::HasAd(AdType::VIDEO));
    EXPECT_EQ(Facade::GetBannerHeight(), 0);
    EXPECT_FALSE(Facade::CheckNetworkAvailable());
    EXPECT_FALSE(Facade::IsReplaceNotFillVideoToInterstitial());
    EXPECT_FALSE(Facade::IsHighValueInterstitialReplaceVideo());
    EXPECT_TRUE(Facade::IsGameTime());
    EXPECT_EQ(Facade::GetChannel(), "");
    EXPECT_EQ(Facade::GetUniqueId(), "");
    EXPECT_EQ(Facade::GetUserAge(), 18);
    EXPECT_EQ(Facade::GetFirstEcpm(), 0.0f);
    EXPECT_FALSE(Facade::HasAdCard());
    EXPECT_EQ(Facade::safeArea(), engine::Rect(0, 0, 1080, 1800));

    // These four operations run their callbacks inside the call, with empty strings where a value
    // is expected. No frame has passed when the order is checked.
    std::vector<std::string> ran;
    Facade::SetOnLaunchCompleteAction([&] { ran.push_back("launch"); }, true);
    Facade::Exit([&] { ran.push_back("exit"); });
    Facade::GetCampaign([&](std::string v) { ran.push_back("campaign '" + v + "'"); });
    Facade::GetAdjustId([&](std::string v) { ran.push_back("adid '" + v + "'"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"launch", "exit", "campaign ''", "adid ''"})) << "all at once";

    // These four register their callbacks and then wait for an answer that does not come, so
    // waited stays 0 while WaitingCount() is 4. CheckGameTime returns false here although
    // IsGameTime answers true above.
    int waited = 0;
    EXPECT_FALSE(Facade::CheckGameTime([&] { ++waited; }));
    Facade::ShowAd(AdType::VIDEO, [&](Ombrix::AdResult) { ++waited; });
    Facade::ShowSchoolAgeDialog(10, [&] { ++waited; });
    Facade::ShowRealNameAuthDialog([&](Ombrix::RealNameResult) { ++waited; });
    EXPECT_EQ(Ombrix::Actions::WaitingCount(), 4u) << "registered as on a device";
    EXPECT_EQ(Waiting("checkGameTime").size(), 1u);

    // None of these operations returns anything to check. The proof is the empty call record and
    // event list after the frames below.
    Facade::SetExtraFeature("doubleLoadAd");
    Facade::SetUserProperty(EventEndPoint::ZK, "has_gyro", false);
    Facade::TrackEvent(EventEndPoint::ZK, "button_click", TrackParameters{{"button_id", "start"}});
    Facade::TrackEvent(EventEndPoint::UMENG, "ProcedurePreload");
    Facade::HideBanner();
    Facade::ShowAdDebugger();
    Facade::ShowPrivatePolicy();
    Facade::ShowTerms();
    Facade::ShowFeedback();
    Facade::Rate();
    Facade::ShowNativeAd("card", engine::Rect(0, 0, 10, 10));
    Facade::ShowNativeAdCenterHorizontal("card", 1, 1, false, 0);
    Facade::HideNativeAd();
    Facade::ShowAdCard("s", "a");
    Facade::DisableAd(AdType::BANNER);
    Facade::SkipSplashAdOnce();
    Facade::ShowRateDialog(false, 3);
    Facade::ShowFeedbackTips();
    Facade::LogCustom("x");
    engine::Log::Error("reported nowhere");
    // The frames give anything queued by mistake a chance to run before the phone is inspected.
    Frames(3);
    EXPECT_EQ(waited, 0);
    EXPECT_TRUE(device::Phone::Calls().empty());
    EXPECT_TRUE(device::Sdk::TrackedEvents().empty());
    EXPECT_TRUE(engine::android::JavaBridge::UnhandledCalls().empty());
}

TEST_F(OffDeviceTest, AnAndroidBuildWithoutTheSdkKeepsTheLaunchActionForever) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // Emptying the bridge leaves an Android platform without an SDK behind it. CheckCallable() is
    // then false although the platform is not the editor.
    engine::android::JavaBridge::Clear();
    int ran = 0;
    Facade::SetOnLaunchCompleteAction([&] { ++ran; }, true);
    Frames(60);
    EXPECT_FALSE(Ombrix::NativeInterface::CheckCallable());
    EXPECT_EQ(ran, 0);
    // The action is still stored after 60 frames: here it neither runs at once, as in the editor,
    // nor gets dropped.
    EXPECT_TRUE(Facade::Instance()->launchCompleteAction);
}

}  // namespace facade_test
