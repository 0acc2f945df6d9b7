// Start of the facade, the launch flow and the registry of waiting callbacks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/game/sdk/facade/FacadeFixture.h"

namespace facade_test {

using Ombrix::Actions;
using Ombrix::AdResult;
using Ombrix::AdType;

// Follows the facade from its first use through the launch flow to the callbacks that wait for ad
// results. A request registers its callback under a fresh id and lists that id under the ad type;
// an answer names the id, takes the callback out and runs it, and depending on the result text
// settles the other requests of that type. Many tests switch to the editor platform so that
// requests are only registered and the test itself sends the answers through Answer, in the order
// it needs.
TEST_F(FacadeTest, FirstTouchMakesThePersistentFacadeThenSetsTheSdkUpOnce) {
    // Touching the bridge first makes the facade too, before the listener is set.
    EXPECT_TRUE(Ombrix::NativeInterface::CheckCallable());
    Facade* facade = Facade::SafeInstance();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(Facade::Instance(), facade);
    EXPECT_EQ(engine::GameObject::Find("Ombrix"), facade->gameObject());
    EXPECT_TRUE(engine::World::IsPersistent(facade->gameObject()));

    // Class names are left out here, so the list shows just the order: the SDK object is
    // constructed, then initialized, then given its listener.
    std::vector<std::string> calls;
    for (const auto& call : device::Phone::Calls()) calls.push_back(call.member + call.args);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "<init>()", "init()",
                         "setOnAdEventListener(proxy(com.corvane.ombrix_engine.EngineSdk$OnAdEventListener))"}));
    EXPECT_TRUE(device::Sdk::HasAdEventListener());
    // In JNI notation this is a method that takes three strings and returns nothing.
    EXPECT_EQ(Ombrix::NativeInterface::trackEventMethodId().signature,
              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
}

TEST_F(FacadeTest, LaunchActionRunsTheFrameAfterTheScriptedRealTimeDelayEvenWithGameTimeStopped) {
    int ran = 0;
    // With a scale of 0 game time stands still, so the launch message can only come from a delay
    // measured in real time.
    engine::Time::SetTimeScale(0);
    Facade::SetOnLaunchCompleteAction([&] { ++ran; }, true);
    EXPECT_EQ(SdkCalls("launch"), (std::vector<std::string>{"launch()"}));

    Frames(2, 0.25f);  // the second frame reaches 0.5 s of real time: the SDK sends its message
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(Facade::Instance()->isLaunchComplete);
    // The message sent during the second frame is handled in this one, which is why ran was still
    // 0 before it.
    Frames(1, 0.25f);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(Facade::Instance()->isLaunchComplete);
    EXPECT_FALSE(Facade::Instance()->launchCompleteAction) << "the action is dropped once run";
    Frames(8, 0.25f);
    EXPECT_EQ(ran, 1);
}

TEST_F(FacadeTest, CompletionBeforeAnyActionMakesTheLaterActionRunAtOnceWithoutLaunch) {
    Facade::Instance()->OnLaunchFlowComplete("ignored");
    int ran = 0;
    Facade::SetOnLaunchCompleteAction([&] { ++ran; }, true);
    // The flow is already complete, so the action runs inside the call, without a frame and
    // without asking the SDK to launch.
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(SdkCalls("launch").empty());
}

TEST_F(FacadeTest, TwoActionsBeforeCompletionCallLaunchTwiceAndOnlyTheSecondRuns) {
    std::vector<int> ran;
    Facade::SetOnLaunchCompleteAction([&] { ran.push_back(1); }, true);
    // There is one slot for the action, so this call replaces the first one. Both calls still
    // reach the SDK, but a second completion would find the slot empty.
    Facade::SetOnLaunchCompleteAction([&] { ran.push_back(2); }, true);
    EXPECT_EQ(SdkCalls("launch").size(), 2u);
    Frames(40);
    EXPECT_EQ(ran, (std::vector<int>{2}));
}

TEST_F(FacadeTest, LaunchActionWithoutDelayInitWaitsForACompletionItNeverAskedFor) {
    int ran = 0;
    // With false as the second argument the action is only stored and launch is not called. It
    // waits until something else reports completion, here the direct call below.
    Facade::SetOnLaunchCompleteAction([&] { ++ran; }, false);
    Frames(60);
    EXPECT_TRUE(SdkCalls("launch").empty());
    EXPECT_EQ(ran, 0);
    Facade::Instance()->OnLaunchFlowComplete("");
    EXPECT_EQ(ran, 1);
}

TEST_F(FacadeTest, RewardForTheFirstOfTwoVideosAnswersItAndDropsTheOther) {
    // The phone shows nothing and leaves the answers to this test.
    device::Phone::Edit([](device::PhoneScript& s) { s.sdk.ads["VIDEO"].result = ""; });
    std::vector<std::string> seen;
    Facade::ShowAd(AdType::VIDEO, [&](AdResult r) { seen.push_back("first " + Ombrix::NameOf(r)); });
    Facade::ShowAd(AdType::VIDEO, [&](AdResult r) { seen.push_back("second " + Ombrix::NameOf(r)); });
    const std::vector<std::string> ids = Waiting("VIDEO");
    ASSERT_EQ(ids.size(), 2u);
    // Ids have the text form of a UUID: 36 characters with a dash at index 8.
    EXPECT_EQ(ids[0].size(), 36u);
    EXPECT_EQ(ids[0][8], '-');
    EXPECT_EQ(SdkCalls("showAd"), (std::vector<std::string>{"showAd(\"VIDEO\", \"" + ids[0] + "\")",
                                                            "showAd(\"VIDEO\", \"" + ids[1] + "\")"}));

    // REWARD answers the first request and settles the whole VIDEO category, so the second
    // callback is discarded unrun. The later COMPLETE for its id finds nothing to call.
    Answer(ids[0], "REWARD");
    EXPECT_EQ(seen, (std::vector<std::string>{"first REWARD"}));
    EXPECT_FALSE(Actions::IsWaiting(ids[1]));
    EXPECT_TRUE(Actions::Categories().empty());
    Answer(ids[1], "COMPLETE");
    EXPECT_EQ(seen, (std::vector<std::string>{"first REWARD"})) << "a dropped request never answers";
}

TEST_F(FacadeTest, FailAnswersOnlyItsOwnRequest) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Editor);  // register only
    std::vector<std::string> seen;
    Facade::ShowAd(AdType::INTERSTITIAL, [&](AdResult r) { seen.push_back("first " + Ombrix::NameOf(r)); });
    Facade::ShowAd(AdType::INTERSTITIAL, [&](AdResult r) { seen.push_back("second " + Ombrix::NameOf(r)); });
    const std::vector<std::string> ids = Waiting("INTERSTITIAL");
    ASSERT_EQ(ids.size(), 2u);

    Answer(ids[0], "FAIL");
    // FAIL does not touch the category, so both ids stay listed. The COMPLETE that follows clears
    // the list, including the id that had already failed.
    EXPECT_EQ(Waiting("INTERSTITIAL"), ids) << "a FAIL leaves its id listed";
    EXPECT_TRUE(Actions::IsWaiting(ids[1]));
    Answer(ids[1], "COMPLETE");
    EXPECT_EQ(seen, (std::vector<std::string>{"first FAIL", "second COMPLETE"}));
    EXPECT_TRUE(Actions::Categories().empty());
}

// A player who watches a second rewarded video from the first one's reward: the request
// made inside the callback is new and must get its own answer.
TEST_F(FacadeTest, RequestMadeInsideTheCallbackIsNotSettledByTheAnswerThatCalledIt) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Editor);
    std::vector<std::string> seen;
    // The inner request is registered while the answer to the outer one is still being handled, so
    // it joins the same VIDEO category that this answer settles.
    Facade::ShowAd(AdType::VIDEO, [&](AdResult first) {
        seen.push_back("first " + Ombrix::NameOf(first));
        Facade::ShowAd(AdType::VIDEO, [&](AdResult second) { seen.push_back("second " + Ombrix::NameOf(second)); });
    });
    Facade::ShowAd(AdType::VIDEO, [&](AdResult r) { seen.push_back("stale " + Ombrix::NameOf(r)); });
    const std::vector<std::string> before = Waiting("VIDEO");
    ASSERT_EQ(before.size(), 2u);

    Answer(before[0], "REWARD");
    const std::vector<std::string> after = Waiting("VIDEO");
    // Before the answer the list held the first and the stale request. The one id left belongs to
    // the request made in the callback, so settling must cover only what was waiting before the
    // callback ran.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before[1]);
    EXPECT_FALSE(Actions::IsWaiting(before[1])) << "the request that waited before the answer is settled";

    Answer(after[0], "REWARD");
    EXPECT_EQ(seen, (std::vector<std::string>{"first REWARD", "second REWARD"}));
    EXPECT_TRUE(Actions::Categories().empty());
}

TEST_F(FacadeTest, LowerCaseRewardIsARewardThatClearsNothing) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Editor);
    std::vector<AdResult> seen;
    Facade::ShowAd(AdType::VIDEO, [&](AdResult r) { seen.push_back(r); });
    Facade::ShowAd(AdType::VIDEO, [&](AdResult r) { seen.push_back(r); });
    const std::vector<std::string> ids = Waiting("VIDEO");
    // The text is matched to a result regardless of case, but only the upper-case form settles the
    // category. The second request therefore keeps waiting.
    Answer(ids[0], "reward");
    EXPECT_EQ(seen, (std::vector<AdResult>{AdResult::REWARD}));
    EXPECT_EQ(Waiting("VIDEO"), ids);
    EXPECT_TRUE(Actions::IsWaiting(ids[1]));
}

TEST_F(FacadeTest, OnlyVideosAndInterstitialsWithACallbackWait) {
    int called = 0;
    // A banner with a callback and an interstitial without one both send an empty id, so no answer
    // could be matched to them and nothing is registered.
    Facade::ShowAd(AdType::BANNER, [&](AdResult) { ++called; });
    Facade::ShowAd(AdType::INTERSTITIAL);
    EXPECT_EQ(SdkCalls("showAd"),
              (std::vector<std::string>{R"(showAd("BANNER", ""))", R"(showAd("INTERSTITIAL", ""))"}));
    EXPECT_EQ(Actions::WaitingCount(), 0u);
    Frames(3);
    EXPECT_EQ(called, 0);
}

TEST_F(FacadeTest, ResultNamingNoAdResultIsOneWarningAndSettlesNothingElse) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Editor);
    int called = 0;
    Facade::ShowAd(AdType::VIDEO, [&](AdResult) { ++called; });
    Facade::ShowAd(AdType::VIDEO, [&](AdResult) { ++called; });
    const std::vector<std::string> ids = Waiting("VIDEO");
    log.Clear();
    // The callback is removed before the text is found to name no result, so this request ends
    // without its callback running. The second request is untouched.
    Answer(ids[0], "SKIPPED");
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(Actions::IsWaiting(ids[0])) << "taken out before it was called";
    EXPECT_EQ(Waiting("VIDEO"), ids) << "no category is cleared";
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception), 0u);
}

}  // namespace facade_test
