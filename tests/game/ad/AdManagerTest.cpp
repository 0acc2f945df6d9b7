// The ad manager over an adapter whose answers the test sets: ready checks and ignore
// lists, the level interval, cool-downs, a video's substitute, callbacks and analytics.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/core/Time.h"
#include "game/Scripts/AppFramework/UIForm/UIGroupHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/sdk/facade/NativeInterface.h"
#include "game/sdk/facade/Ombrix.h"
#include "tests/game/ad/AdFixture.h"

namespace ad_test {

using Tallmoor::AdType;
using Tallmoor::EcpmAdType;
using Tallmoor::PlayerPrefs;
using Tallmoor::ProjectSetting;
using Tallmoor::UIGroupHelper;
using Ignores = AdManager::Ignores;

// The ignore list of a reward button that takes an interstitial in a video's place.
const Ignores COMPOSE_IGNORES{"level_progress", "interstitial_cooldown", AdManager::plain_ad_block};

// Puts the fake adapter under the manager for each test, so readiness is whatever the test sets
// and each request to the SDK can be counted by name.
class AdManagerTest : public AdTest {
protected:
    void SetUp() override {
        // The base setup must come first, because it fetches the manager into which the fake is
        // placed.
        AdTest::SetUp();
        fake = &UseFake();
    }

    // Records each answer of a callback.
    AdManager::ResultCallback Recorder(std::vector<bool>& answers) {
        // The answers are held by reference and the manager may keep the callback until a close or
        // reward, so the vector must live that long.
        return [&answers](bool ok) { answers.push_back(ok); };
    }

    // Counts since the fake was made or its call list was last cleared, so totals add up over the
    // steps of a test.
    size_t Asked(const std::string& call) const { return std::count(fake->calls.begin(), fake->calls.end(), call); }

    // Owned by the manager; the pointer must not be used once a test has installed another
    // adapter.
    FakeHelper* fake = nullptr;
};

// Each row sets all the inputs anew and names the checks to skip, then states both the answer and
// whether the adapter was consulted. The second result matters because a refusal by the setting
// must not reach the SDK, while a refusal by the gate, the level progress or the cool-down still
// does.
TEST_F(AdManagerTest, ReadyChecksPassUnlessACheckThatIsNotIgnoredFails) {
    enum Kind { INTERSTITIAL, REWARDED, BANNER };
    struct Case {
        const char* name;
        Kind kind;
        bool sdkReady;
        bool settingOn;
        // The interstitial needs more than 8 first passes, so the rows use 8 and 9 to sit on both
        // sides of the limit.
        int firstPasses;
        bool cooldown;
        Ignores ignores;
        bool ready;
        // True if the adapter received at least one call, whatever that call was.
        bool adapterAsked;
    };
    // Skips just the plain-ad gate, which would otherwise refuse the interstitial and banner rows
    // and hide the check under test.
    const Ignores plain{AdManager::plain_ad_block};
    const std::vector<Case> cases{
        {"interstitial: the plain-ad gate stops it", INTERSTITIAL, true, true, 9, false, {}, false, true},
        {"interstitial: gate skipped, all else passes", INTERSTITIAL, true, true, 9, false, plain, true, true},
        {"interstitial: 8 first passes are not past 8", INTERSTITIAL, true, true, 8, false, plain, false, true},
        {"interstitial: level progress skipped",
         INTERSTITIAL,
         true,
         true,
         0,
         false,
         {AdManager::plain_ad_block, "level_progress"},
         true,
         true},
        {"interstitial: cool-down running", INTERSTITIAL, true, true, 9, true, plain, false, true},
        {"interstitial: cool-down skipped",
         INTERSTITIAL,
         true,
         true,
         9,
         true,
         {AdManager::plain_ad_block, "interstitial_cooldown"},
         true,
         true},
        {"interstitial: no fill", INTERSTITIAL, false, true, 9, false, plain, false, true},
        {"interstitial: setting off, the SDK is not asked", INTERSTITIAL, true, false, 9, false, plain, false, false},
        {"interstitial: its own check skipped, the SDK is not asked",
         INTERSTITIAL,
         false,
         true,
         9,
         false,
         {AdManager::plain_ad_block, "interstitial"},
         true,
         false},
        {"interstitial: keys are exact strings", INTERSTITIAL, true, true, 9, false, {"Plain_Ad_Block"}, false, true},
        {"interstitial: everything skipped",
         INTERSTITIAL,
         false,
         false,
         0,
         true,
         {"interstitial", "level_progress", "interstitial_cooldown", AdManager::plain_ad_block},
         true,
         false},
        {"rewarded: fill", REWARDED, true, true, 0, true, {}, true, true},
        {"rewarded: no fill", REWARDED, false, true, 0, false, {}, false, true},
        {"rewarded: setting off", REWARDED, true, false, 0, false, {}, false, false},
        {"rewarded: gate and cool-down are not its checks", REWARDED, true, true, 0, true, plain, true, true},
        {"rewarded: its check skipped", REWARDED, false, true, 0, false, {"rewarded"}, true, false},
        {"banner: the plain-ad gate stops it", BANNER, true, true, 0, false, {}, false, true},
        {"banner: gate skipped", BANNER, true, true, 0, false, plain, true, true},
        {"banner: gate skipped, no fill", BANNER, false, true, 0, false, plain, false, true},
        {"banner: setting off", BANNER, true, false, 0, false, plain, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three kinds get the same readiness and, below, the same switch; the row's kind picks
        // the one that counts.
        fake->interstitial = fake->rewarded = fake->banner = c.sdkReady;
        ProjectSetting::AD_INTERSTITIAL_SHOW->Value(c.settingOn);
        ProjectSetting::AD_REWARDED_SHOW->Value(c.settingOn);
        ProjectSetting::AD_BANNER_SHOW->Value(c.settingOn);
        PlayerPrefs::ALL_LEVEL_FIRST_PASS_COUNT->Value(c.firstPasses);
        manager->interstitialIsCooldown = c.cooldown;
        // Needed per row, since a call left over from the row before would make the adapter look
        // asked.
        fake->calls.clear();
        const bool ready = c.kind == INTERSTITIAL ? manager->IsReadyInterstitial(c.ignores)
                           : c.kind == REWARDED   ? manager->IsReadyRewarded(c.ignores)
                                                  : manager->IsReadyBanner(c.ignores);
        EXPECT_EQ(ready, c.ready);
        EXPECT_EQ(!fake->calls.empty(), c.adapterAsked);
    }
}

// Registers one key twice with opposite answers. The check stays failing after the second
// registration, so a later one neither replaces nor overrides the first.
TEST_F(AdManagerTest, AddedChecksJoinTheInterstitialTableAndTheFirstOfAKeyWins) {
    const Ignores usual{AdManager::plain_ad_block, "level_progress", "interstitial_cooldown"};
    fake->interstitial = true;
    // Establishes that the interstitial is ready with these ignores, so the refusal further down
    // can come only from the added check.
    ASSERT_TRUE(manager->IsReadyInterstitial(usual));
    manager->InterstitialAddIgnoreEvent("level_ignore", [] { return false; });
    manager->InterstitialAddIgnoreEvent("level_ignore", [] { return true; });
    EXPECT_FALSE(manager->IsReadyInterstitial(usual));
    // The status query takes no ignore list, so the gate is still in force here although the ready
    // checks above skipped it.
    EXPECT_EQ(manager->GetNoneAdDetail(AdType::INTERSTITIAL), AdManager::plain_ad_block)
        << "the gate is named before the level";
    // A copy with the new key added shows that a registered check can be skipped by name like the
    // built-in ones.
    Ignores withLevel = usual;
    withLevel.emplace_back("level_ignore");
    EXPECT_TRUE(manager->IsReadyInterstitial(withLevel));
}

// The status is worked out afresh from the current state, not remembered from a refused request. A
// failing test check outranks the switched-off setting, and the setting outranks the rest. A video
// then reports no_ad without a fill, while with a fill it falls through to the gate's name; an
// interstitial names the gate either way.
TEST_F(AdManagerTest, FailStatusNamesTheFirstFailingReason) {
    struct Case {
        const char* name;
        AdType kind;
        bool sdkReady;
        bool settingOn;
        // Paired with a switched-off setting in the last row, so that the result shows which of
        // the two reasons is named first.
        bool testCheckFails;
        std::string status;
    };
    const std::vector<Case> cases{
        {"interstitial, setting off", AdType::INTERSTITIAL, true, false, false, "remote_close_ad"},
        {"interstitial, fill", AdType::INTERSTITIAL, true, true, false, "plain_ad_block"},
        {"interstitial, no fill", AdType::INTERSTITIAL, false, true, false, "plain_ad_block"},
        {"rewarded, setting off", AdType::REWARDED, true, false, false, "remote_close_ad"},
        {"rewarded, no fill", AdType::REWARDED, false, true, false, "no_ad"},
        {"rewarded, fill came meanwhile", AdType::REWARDED, true, true, false, "plain_ad_block"},
        {"banner, setting off", AdType::BANNER, true, false, false, "remote_close_ad"},
        {"banner, on", AdType::BANNER, true, true, false, "plain_ad_block"},
        {"internal", AdType::INTERNAL, true, true, false, "unknown"},
        // Stays registered, so it comes last.
        {"interstitial, a failing test check", AdType::INTERSTITIAL, true, false, true, "dev_test_close_ad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake->interstitial = fake->rewarded = fake->banner = c.sdkReady;
        ProjectSetting::AD_INTERSTITIAL_SHOW->Value(c.settingOn);
        ProjectSetting::AD_REWARDED_SHOW->Value(c.settingOn);
        ProjectSetting::AD_BANNER_SHOW->Value(c.settingOn);
        // Adds to the manager's table for the rest of the test; a row placed after this one would
        // see the failing check too.
        if (c.testCheckFails) manager->InterstitialAddIgnoreEvent("test_interstitial", [] { return false; });
        EXPECT_EQ(manager->GetNoneAdDetail(c.kind), c.status);
    }
}

// Follows the counter over four level ends: 1 is below the interval and is refused silently, 2 is
// tried but stopped by the gate, 3 is shown, and the close sets it back to 0. Because a failed
// attempt does not reset the counter, the next level end may try at once.
TEST_F(AdManagerTest, LevelEndRequestsCountTowardTheIntervalUntilAnInterstitialCloses) {
    fake->interstitial = true;
    std::vector<bool> answers;
    // A recognisable old value, so that the check after the call can tell whether a silent refusal
    // left the position alone.
    manager->position = "before";
    // The fourth argument marks a level end, which makes the request count toward the interval.
    manager->ShowInterstitial("插屏 下一关", Recorder(answers), false, true, {});
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_TRUE(Sent().empty()) << "below the interval nothing is reported";
    EXPECT_EQ(manager->position, "before");

    // With the empty ignore list the gate refuses this one, but only after the interval has let it
    // through, so both the request and its failure are reported.
    manager->ShowInterstitial("插屏 下一关", Recorder(answers), false, true, {});
    EXPECT_EQ(manager->interstitialLevelInterval, 2);
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            R"(ZK ad_call {"ad_type":"interstitial","ad_id":"插屏 下一关","ad_content":"interstitial","flags":"cd"})",
            R"(UMENG showInterstitial_fail {"position":"插屏 下一关","fail_status":"plain_ad_block","channel":"Fake"})"}));

    // Removes the two refusals collected so far, so that the emptiness check after the close
    // concerns this request alone.
    answers.clear();
    // These ignores lift the level progress, the cool-down and the gate, leaving the setting and
    // the fake's fill to decide.
    manager->ShowInterstitial("插屏 下一关", Recorder(answers), false, true, COMPOSE_IGNORES);
    EXPECT_EQ(manager->interstitialLevelInterval, 3) << "a failed level end left the count, so this one tries";
    EXPECT_EQ(Asked("ShowInterstitial"), 1u);
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            R"(ZK ad_call {"ad_type":"interstitial","ad_id":"插屏 下一关","ad_content":"interstitial","flags":"has_ad"})",
            R"(UMENG showad_success {"position":"插屏 下一关","type":"interstitial"})",
            R"(UMENG showInterstitial_compose_success {"position":"插屏 下一关","type":"interstitial"})"}));
    // An interstitial is recorded as INTERNAL for the revenue side, not under its own name.
    EXPECT_EQ(manager->LastShowAdType, EcpmAdType::INTERNAL);

    manager->OnClose(AdType::INTERSTITIAL);
    EXPECT_TRUE(answers.empty()) << "the close is handled one frame later";
    // Runs the frame in which the close is handled: the callback is answered, released and the
    // counter reset there.
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(manager->interstitialLevelInterval, 0);
    EXPECT_FALSE(manager->interstitialFunc);
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{R"(UMENG showad_complete {"position":"插屏 下一关","type":"interstitial"})"}));

    answers.clear();
    // The counter goes from 0 to 1 here, so this is refused although the same arguments were
    // served a moment ago.
    manager->ShowInterstitial("插屏 下一关", Recorder(answers), false, true, COMPOSE_IGNORES);
    EXPECT_EQ(answers, (std::vector<bool>{false})) << "the count starts again";
}

// Pins the order of a refusal outside level ends: request report, then the answer, then the
// failure event. Code in the callback therefore runs before the failure is recorded.
TEST_F(AdManagerTest, PlainInterstitialAnswersFalseBeforeItsFailEvent) {
    struct Case {
        bool fill;
        bool settingOn;
        const char* flags;
        const char* status;
    };
    // The flag and the status are chosen separately: a fill that may not be shown gives "cd" for
    // both the gate and the switched-off setting, and only the status tells them apart.
    for (const Case c : {Case{true, true, "cd", "plain_ad_block"}, Case{false, true, "no_ad", "plain_ad_block"},
                         Case{true, false, "cd", "remote_close_ad"}}) {
        SCOPED_TRACE(std::string(c.flags) + " " + c.status);
        fake->interstitial = c.fill;
        ProjectSetting::AD_INTERSTITIAL_SHOW->Value(c.settingOn);
        size_t sentBeforeAnswer = 0;
        int answered = 0;
        manager->ShowInterstitial("插屏 点击退出主线模式",
                                  [&](bool ok) {
                                      EXPECT_FALSE(ok);
                                      ++answered;
                                      // Taken inside the callback, because after the call returns
                                      // both events are present and their order relative to the
                                      // answer is lost.
                                      sentBeforeAnswer = device::Sdk::TrackedEvents().size();
                                  },
                                  false, false, {"level_ignore"});
        // The callback must have run before the call returned, as no frame is advanced here.
        EXPECT_EQ(answered, 1);
        EXPECT_EQ(sentBeforeAnswer, 1u) << "only the request report precedes the answer";
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 2u);
        // Searches for the quoted name and value together, so the same word in another parameter
        // cannot match.
        EXPECT_NE(sent[0].find(std::string("\"flags\":\"") + c.flags + "\""), std::string::npos) << sent[0];
        EXPECT_NE(sent[1].find(std::string("\"fail_status\":\"") + c.status + "\""), std::string::npos) << sent[1];
    }
}

// Takes a video through show, close and reward, with a frame after each since the handling is
// deferred. Only the reward answers the caller; the close reports completion but leaves the
// callback waiting, so a reward that arrives after the close still counts.
TEST_F(AdManagerTest, ServedVideoReportsItsShowAndAnswersTrueOnItsReward) {
    fake->rewarded = true;
    std::vector<bool> answers;
    manager->ShowRewarded("激励 奖励提示数值弹窗", Recorder(answers), true, {});
    EXPECT_EQ(Asked("ShowRewarded"), 1u);
    EXPECT_EQ(manager->LastShowAdType, EcpmAdType::REWARDED);
    EXPECT_EQ(manager->EcpmParameter, "normal");
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{
                  R"(UMENG showad_success {"position":"激励 奖励提示数值弹窗","type":"rewarded"})",
                  R"(UMENG showRewarded_compose_success {"position":"激励 奖励提示数值弹窗","type":"rewarded"})"}))
        << "a video's ad_call is sent when it shows";

    // Stands in for the SDK's callback, which the fake never raises by itself.
    manager->OnShow(AdType::REWARDED);
    Frames(1);
    manager->OnClose(AdType::REWARDED);
    Frames(1);
    EXPECT_TRUE(answers.empty()) << "a close does not answer a video";
    manager->OnReward();
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          R"(UMENG showRewarded_success {"position":"激励 奖励提示数值弹窗","channel":"Fake"})",
                          R"(UMENG showad_complete {"position":"激励 奖励提示数值弹窗","type":"rewarded"})",
                          R"(UMENG showRewarded_complete {"position":"激励 奖励提示数值弹窗"})"}));
    // A second reward for the same video finds no waiting callback, so the number of answers must
    // stay at 1.
    manager->OnReward();
    Frames(1);
    EXPECT_EQ(answers.size(), 1u) << "answered once";

    // Its own check skipped while the SDK has no video: asked for all the same, and the
    // request is reported now, as no_ad.
    Forget();
    fake->rewarded = false;
    manager->ShowRewarded("激励 跳过", Recorder(answers), false, {"rewarded"});
    // The call list is not cleared in between, so 2 means one more request than before.
    EXPECT_EQ(Asked("ShowRewarded"), 2u);
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            R"(ZK ad_call {"ad_type":"video","ad_id":"激励 跳过","ad_ecpm_parameter":"normal","ad_content":"video","flags":"no_ad"})",
            R"(UMENG showad_success {"position":"激励 跳过","type":"rewarded"})",
            R"(UMENG showRewarded_compose_success {"position":"激励 跳过","type":"rewarded"})"}));
}

// Covers how two remote text switches change the parameters of a video's request report. "TRUE"
// and "True" count as on, whatever their case, while "yes", "1" and an empty text count as off.
// When both are on, the missing-video switch decides the parameter, giving no_video rather than
// ecpm.
TEST_F(AdManagerTest, OnlineSwitchesRewriteTheVideoReport) {
    struct Case {
        const char* highValue;
        const char* replaceNotFill;
        const char* ecpmParameter;
        const char* content;
    };
    const std::vector<Case> cases{
        {"", "", "normal", "video"},
        {"TRUE", "false", "ecpm", "interstitial"},
        {"false", "true", "no_video", "interstitial"},
        {"true", "True", "no_video", "interstitial"},
        {"yes", "1", "normal", "video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.highValue) + "/" + c.replaceNotFill);
        // Changed between requests on the same manager, so a value kept from an earlier row would
        // show up as a mismatch.
        device::Phone::Edit([&](device::PhoneScript& s) {
            s.sdk.onlineParams[Ombrix::Ombrix::HIGH_VALUE_INTERSTITIAL] = c.highValue;
            s.sdk.onlineParams[Ombrix::Ombrix::REPLACE_NOT_FILL_VIDEO] = c.replaceNotFill;
        });
        fake->rewarded = false;
        manager->ShowRewarded("激励 解锁", [](bool) {}, false, {});
        // Without a fill the report is sent during the request, which makes it the first event
        // here.
        const auto sent = Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0], std::string(R"(ZK ad_call {"ad_type":"video","ad_id":"激励 解锁","ad_ecpm_parameter":")") +
                               c.ecpmParameter + R"(","ad_content":")" + c.content + R"(","flags":"no_ad"})");
        // The served path sends no request report yet, so the parameter is checked on the manager,
        // where it waits for the show.
        fake->rewarded = true;
        manager->ShowRewarded("激励 解锁", [](bool) {}, false, {});
        EXPECT_EQ(manager->EcpmParameter, c.ecpmParameter);
        Forget();
    }
}

// The substitute interstitial takes over the video's callback and position, so the caller gets its
// answer from the interstitial's close. The request is reported once, as an interstitial, with no
// failure event for the video.
TEST_F(AdManagerTest, MissingVideoIsReplacedByAnInterstitialWhenTheCallerAllowsIt) {
    fake->interstitial = true;
    // Set to show that a running cool-down does not stop the substitute when the ignore list names
    // it.
    manager->interstitialIsCooldown = true;
    std::vector<bool> answers;
    manager->ShowRewarded("激励 奖励提示数值弹窗", Recorder(answers), true, COMPOSE_IGNORES);
    EXPECT_EQ(Asked("ShowInterstitial"), 1u);
    EXPECT_EQ(Asked("ShowRewarded"), 0u);
    EXPECT_EQ(manager->LastShowAdType, EcpmAdType::INTERNAL);
    // The callback has moved to the interstitial's slot; left in both, a later reward could answer
    // the same request again.
    EXPECT_FALSE(manager->rewardedFunc);
    EXPECT_TRUE(manager->interstitialFunc);
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            R"(ZK ad_call {"ad_type":"interstitial","ad_id":"激励 奖励提示数值弹窗","flags":"has_ad","ad_content":"interstitial"})",
            R"(UMENG showRewarded_compose_success {"position":"激励 奖励提示数值弹窗","type":"interstitial"})"}));

    // Lowered by hand so that finding it raised after the close proves that the close started a
    // new cool-down.
    manager->interstitialIsCooldown = false;
    manager->OnClose(AdType::INTERSTITIAL);
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true})) << "however briefly it was watched";
    // The plain cool-down follows, not the reward one.
    EXPECT_TRUE(manager->interstitialIsCooldown);
    // The frame lasts 29.5 s and the next one 0.5 s, which together reach the 30 s end and show
    // that it does not come early.
    Frames(1, 29.5f);
    EXPECT_TRUE(manager->interstitialIsCooldown);
    Frames(1, 0.5f);
    EXPECT_FALSE(manager->interstitialIsCooldown);
}

// Whatever blocks the substitute, the caller sees the same result: one false answer between the
// request report and the failure event, both saying no_ad. In the first row the substitute has a
// fill, but with no ignores the gate refuses it.
TEST_F(AdManagerTest, RewardedRequestThatCannotBeServedAnswersFalseBeforeItsFailEvent) {
    struct Case {
        const char* name;
        bool interstitial;
        bool compose;
        Ignores ignores;
    };
    const std::vector<Case> cases{
        {"substitute allowed but its checks fail", true, true, {}},
        {"no substitute allowed", true, false, COMPOSE_IGNORES},
        {"no interstitial either", false, true, COMPOSE_IGNORES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake->interstitial = c.interstitial;
        size_t sentBeforeAnswer = 0;
        std::vector<bool> answers;
        manager->ShowRewarded(
            "激励 复活",
            [&](bool ok) {
                answers.push_back(ok);
                // Counts the events at the moment of the answer; 1 means that the failure event
                // has not been sent yet.
                sentBeforeAnswer = device::Sdk::TrackedEvents().size();
            },
            c.compose, c.ignores);
        EXPECT_EQ(answers, (std::vector<bool>{false}));
        EXPECT_EQ(sentBeforeAnswer, 1u);
        EXPECT_EQ(
            Sent(),
            (std::vector<std::string>{
                R"(ZK ad_call {"ad_type":"video","ad_id":"激励 复活","ad_ecpm_parameter":"normal","ad_content":"video","flags":"no_ad"})",
                R"(UMENG showRewarded_fail {"position":"激励 复活","fail_status":"no_ad","channel":"Fake"})"}));
        // The fake keeps its list over all rows, so a sum of 0 also covers the earlier ones.
        EXPECT_EQ(Asked("ShowInterstitial") + Asked("ShowRewarded"), 0u);
    }
    // One call for each of the three rows.
    EXPECT_EQ(device::Phone::CallsTo(Ombrix::NativeInterface::ENGINE_SDK_CLASS, "checkNetworkAvailable").size(), 3u)
        << "the SDK's no-network prompt is asked for each request without a video";
}

// A refused request must leave the callback of the video still playing untouched. If it took over
// the slot, the reward would answer the refused caller a second time and the first caller not at
// all.
TEST_F(AdManagerTest, RequestThatGotFalseIsNotAnsweredAgainByAnEarlierVideosReward) {
    fake->rewarded = true;
    std::vector<bool> playing;
    manager->ShowRewarded("激励 第一个", Recorder(playing), false, {});
    // Takes the fill away after the first video was accepted, so the second request is refused
    // while the first still waits.
    fake->rewarded = false;
    std::vector<bool> refused;
    manager->ShowRewarded("激励 第二个", Recorder(refused), false, {});
    ASSERT_EQ(refused, (std::vector<bool>{false}));

    manager->OnReward();
    Frames(1);
    EXPECT_EQ(refused, (std::vector<bool>{false})) << "one answer per request";
    EXPECT_EQ(playing, (std::vector<bool>{true})) << "the reward belongs to the video that played";
}

// Starting a cool-down raises a single shared flag and schedules an end of its own without
// cancelling the ends already pending. The flag therefore does not last until the latest end but
// only until the next one due.
TEST_F(AdManagerTest, CoolDownsEachScheduleTheirOwnEndAndTheFirstEndClearsTheFlag) {
    manager->InterstitialCooldown(true, false);
    EXPECT_TRUE(manager->interstitialIsCooldown);
    Frames(1, 59.0f);
    EXPECT_TRUE(manager->interstitialIsCooldown);
    Frames(1, 1.0f);
    EXPECT_FALSE(manager->interstitialIsCooldown) << "start-up: 60 s";

    // Leaves two ends pending, at 30 s and at 60 s.
    manager->InterstitialCooldown(false, false);
    manager->InterstitialCooldown(true, false);
    Frames(1, 30.0f);
    EXPECT_FALSE(manager->interstitialIsCooldown) << "the 30 s end clears the flag of the later 60 s start";
    // Raised by hand, because the 30 s end has already lowered it; its fall after 30 more seconds
    // shows that the 60 s end was still pending.
    manager->interstitialIsCooldown = true;
    Frames(1, 30.0f);
    EXPECT_FALSE(manager->interstitialIsCooldown);

    // A reward during the start-up cool-down: its 0 s end comes due at once.
    manager->InterstitialCooldown(true, false);
    manager->OnReward();
    // This frame handles the reward and only schedules the 0 s end, so the flag is still up; the
    // next frame runs that end.
    Frames(1);
    EXPECT_TRUE(manager->interstitialIsCooldown);
    Frames(1);
    EXPECT_FALSE(manager->interstitialIsCooldown);

    // Game time only: nothing ends while the time scale holds at 0.
    ProjectSetting::AD_INTERSTITIAL_OFFSET_TIME->Value(5);
    // The setting is given its new value before the start, and the end then comes after 5 s
    // instead of 30.
    manager->InterstitialCooldown(false, false);
    engine::Time::SetTimeScale(0);
    // Ten frames of 1 s would be twice the cool-down if real time counted, yet none of it is taken
    // off at scale 0.
    Frames(10, 1.0f);
    EXPECT_TRUE(manager->interstitialIsCooldown);
    engine::Time::SetTimeScale(1);
    // The full 5 s are still needed once time runs again. This is far short of the 60 s end left
    // from the step before, so that one cannot be what lowers the flag.
    Frames(5, 1.0f);
    EXPECT_FALSE(manager->interstitialIsCooldown);
}

// A refused banner is silent: neither the adapter nor analytics hears of it. An accepted one
// reserves room at the lower screen edge equal to the adapter's height, and hiding it gives the
// room back.
TEST_F(AdManagerTest, BannerShowsOnlyPastThePlainAdGateAndReservesItsInset) {
    fake->banner = true;
    manager->ShowBanner({});
    EXPECT_EQ(Asked("ShowBanner"), 0u);
    EXPECT_TRUE(Sent().empty());

    // No fill from here on, so the request that follows gets through only because readiness is not
    // required for a banner.
    fake->banner = false;
    manager->ShowBanner({AdManager::plain_ad_block});
    EXPECT_EQ(Asked("ShowBanner"), 1u) << "the banner's own check is always skipped";
    // The 120 is the fake's default height, passed on unchanged.
    EXPECT_FLOAT_EQ(UIGroupHelper::Area()[UIGroupHelper::Direction::DOWN].at("banner"), 120.0f);
    manager->HideBanner();
    EXPECT_EQ(Asked("HideBanner"), 1u);
    // The entry stays in the map with the value 0; were it removed, at() would throw.
    EXPECT_FLOAT_EQ(UIGroupHelper::Area()[UIGroupHelper::Direction::DOWN].at("banner"), 0.0f);
    EXPECT_TRUE(Sent().empty());
}

// Listeners get false when a full-screen ad opens and true when it closes, so the value tells
// whether the game plays, not the ad. A banner raises no change, since it does not cover the game.
TEST_F(AdManagerTest, FullScreenAdsRaisePlayChangedAFrameAfterShowAndClose) {
    std::vector<bool> changes;
    manager->adPlayChanged.Add([&](bool playing) { changes.push_back(playing); });
    // No request is made in this test, so the position that the events carry has to be set
    // directly.
    manager->position = "插屏 下一关";
    for (const AdType kind : {AdType::INTERSTITIAL, AdType::REWARDED, AdType::BANNER}) {
        SCOPED_TRACE(Tallmoor::AdTypeName(kind));
        changes.clear();
        manager->OnShow(kind);
        // The SDK callback itself must notify nobody; listeners hear of it in the following frame.
        EXPECT_TRUE(changes.empty());
        Frames(1);
        manager->OnClose(kind);
        Frames(1);
        if (kind == AdType::BANNER) {
            EXPECT_TRUE(changes.empty());
        } else {
            EXPECT_EQ(changes, (std::vector<bool>{false, true}));
        }
    }
    // The events of all three kinds have piled up over the loop, and only the banner lacks a show
    // event.
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{R"(UMENG showInterstitial_success {"position":"插屏 下一关","channel":"Fake"})",
                                        R"(UMENG showad_complete {"position":"插屏 下一关","type":"interstitial"})",
                                        R"(UMENG showRewarded_success {"position":"插屏 下一关","channel":"Fake"})",
                                        R"(UMENG showad_complete {"position":"插屏 下一关","type":"rewarded"})",
                                        R"(UMENG showad_complete {"position":"插屏 下一关","type":"banner"})"}))
        << "no showBanner_success while no form is current";
}

// The placeholder adapter has no video and no interstitial, so even a request that allows a
// substitute and skips its checks is refused with a normal answer and a report.
TEST_F(AdManagerTest, BeforeSetupNothingIsReadyAndFailuresNameTheEmptyChannel) {
    // Replaces the fake, so the fixture's pointer to it is not used after this line.
    manager->adHelper = std::make_unique<AdManager::EmptyHelper>();
    std::vector<bool> answers;
    manager->ShowRewarded("激励 奖励提示数值弹窗", Recorder(answers), true, COMPOSE_IGNORES);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    const auto sent = Sent();
    // The request report comes first and the failure second, which is why the channel is looked
    // for in the last one.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(
        sent[1],
        R"(UMENG showRewarded_fail {"position":"激励 奖励提示数值弹窗","fail_status":"no_ad","channel":"Empty"})");
    EXPECT_FLOAT_EQ(manager->GetBannerHeight(), 0.0f);
}

// Setup must replace the fake with the SDK's adapter, register a listener with the SDK and raise
// the cool-down flag, all before the call returns.
TEST_F(AdManagerTest, SetupInstallsTheSdkAdapterAndStartsTheStartUpCoolDown) {
    manager->Setup();
    EXPECT_EQ(manager->adHelper->Channel(), "Ombrix");
    // Without the listener the SDK would have no one to tell about shows, closes and rewards.
    EXPECT_NE(Ombrix::Ombrix::Instance()->adListener.load(), nullptr);
    EXPECT_TRUE(manager->interstitialIsCooldown);
    // One frame of 60 s reaches the end of the start-up cool-down exactly.
    Frames(1, 60.0f);
    EXPECT_FALSE(manager->interstitialIsCooldown);
}

}  // namespace ad_test
