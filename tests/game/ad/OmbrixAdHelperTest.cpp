// The SDK adapter and its listener on the simulated phone: events from the SDK's thread
// handed to the main loop, their analytics, the video count and the revenue milestones.
#include <array>
#include <cmath>
#include <limits>
#include <locale>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "game/Scripts/Ad/Sub/OmbrixAdHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/sdk/facade/Ombrix.h"
#include "tests/game/ad/AdFixture.h"

namespace ad_test {

using Tallmoor::EcpmAdType;
using Tallmoor::OmbrixAdHelper;
using Tallmoor::PlayerPrefs;

// Handed to ShowRewarded by RewardedVideoFromRequestToReward, which expects
// showRewarded_compose_success; the other requests in these tests pass {}.
const AdManager::Ignores COMPOSE{"level_progress", "interstitial_cooldown", AdManager::plain_ad_block};

// Two ways lead into the listener. SdkSends goes through the simulated SDK, so the record is built
// from JSON and arrives on a later frame; FromOtherThread calls the listener directly and can
// carry values that JSON has no literal for, such as NaN. Tests then step frames and compare what
// was sent, stored and logged.
class OmbrixAdHelperTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        manager->Setup();
        // Read after manager->Setup(), so the tests hold the listener that is registered once the
        // manager is ready.
        listener = Ombrix::Ombrix::Instance()->adListener.load();
        Script([](device::SdkScript& s) {
            // With no price on the scripted ads, a show reports revenue 0.0 and reaches no
            // milestone. A test that wants revenue sets its own ecpm.
            for (auto& [type, ad] : s.ads) ad.ecpm = 0;
        });
    }

    // Can be called again in mid-test: a later request then runs under the new script, as when the
    // interstitial test changes its result from COMPLETE to FAIL.
    static void Script(const std::function<void(device::SdkScript&)>& edit) {
        device::Phone::Edit([&](device::PhoneScript& s) { edit(s.sdk); });
    }

    // The SDK sending one ad event of its own (delivered on its thread at the next frame).
    static void SdkSends(const std::string& event, const std::string& type, double ecpm,
                         const std::string& network = "pangle") {
        // The strings are pasted into the JSON unescaped, so event types and network names must
        // not contain quotes or backslashes.
        device::Sdk::SendAdEvent(device::Sdk::Payload(event, R"({"type":")" + type + R"(","networkName":")" + network +
                                                                 R"(","adUnitId":"u","ecpm":)" +
                                                                 engine::Format("{0}", ecpm) + "}"));
    }

    // The listener called on a thread of its own, as the SDK does, and joined.
    void FromOtherThread(const std::function<void(Ombrix::AdListener&)>& call) {
        // The lambda borrows call and this by reference, and destroying a joinable std::thread
        // ends the program, so the join must come before the return. It also guarantees that
        // whatever the listener did on that thread is visible to the checks that follow.
        std::thread sdk([&] { call(*listener); });
        sdk.join();
    }

    // Uses the same network and ad unit as the default SdkSends payload, so expected texts match
    // whichever way an event came in.
    static Ombrix::Ad Record(const std::string& type, double ecpm) { return {type, "pangle", "u", ecpm}; }

    // Reading empties the log, so each call returns just the warnings since the last one. Call it
    // once per step and keep the result if it is needed twice.
    std::vector<std::string> Warnings() {
        auto warnings = log.Messages(engine::LogType::Warning);
        log.Clear();
        return warnings;
    }

    // Shared ownership keeps the listener alive for the whole test, even while another thread is
    // calling it.
    std::shared_ptr<Ombrix::AdListener> listener;
};

// Walks one video frame by frame: shown in frame 1, the manager's show in frame 2, closed by the
// SDK in frame 4, the manager's close in frame 5, the answer in frame 6. Each Sent() is compared
// in full, so an event that moves by one frame fails two checks.
TEST_F(OmbrixAdHelperTest, RewardedVideoFromRequestToReward) {
    // The frame counts below depend on this 3; changing it moves the close, the reward and the
    // answer.
    Script([](device::SdkScript& s) { s.ads["VIDEO"].showFrames = 3; });
    std::vector<bool> answers;
    std::vector<bool> playing;
    manager->adPlayChanged.Add([&](bool p) { playing.push_back(p); });
    manager->ShowRewarded(
        "激励 奖励提示数值弹窗", [&](bool ok) { answers.push_back(ok); }, true, COMPOSE);
    const std::string pos = R"("激励 奖励提示数值弹窗")";
    // These two go out inside ShowRewarded itself, before any frame has run.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "UMENG showad_success {\"position\":" + pos + ",\"type\":\"rewarded\"}",
                          "UMENG showRewarded_compose_success {\"position\":" + pos + ",\"type\":\"rewarded\"}"}));

    // The shown and revenue events came on the SDK's thread in one frame; the main loop
    // runs what was handed over in one frame newest first.
    Frames(1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "ZK ad_revenue {\"ad_type\":\"video\",\"ad_provider\":\"admob\",\"ad_id\":" + pos +
                              R"(,"revenue":0.0,"ad_content":"video","ad_ecpm_parameter":"normal"})",
                          "ZK ad_call {\"ad_type\":\"video\",\"flags\":\"has_ad\",\"ad_id\":" + pos +
                              R"(,"ad_content":"video","ad_ecpm_parameter":"normal"})",
                          "ZK ad_show {\"ad_type\":\"video\",\"ad_provider\":\"admob\",\"ad_id\":" + pos + "}"}));
    EXPECT_TRUE(playing.empty()) << "the manager defers its show by a frame";
    Frames(1);
    // The flag says whether the game plays: false when the ad comes up, true again once it has
    // closed.
    EXPECT_EQ(playing, (std::vector<bool>{false}));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"UMENG showRewarded_success {\"position\":" + pos +
                                                ",\"channel\":\"Ombrix\"}"}));

    // Three frames on screen: reward, close and the result come from the SDK.
    Frames(1);
    EXPECT_TRUE(Sent().empty());
    Frames(1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{R"(ZK ad_ok {"ad_provider":"admob"})", "ADJUST video"}))
        << "video_1 has no token: the routing drops it";
    // The count is stored when the close event is handled, two frames before the caller hears the
    // result.
    EXPECT_EQ(PlayerPrefs::AD_VIDEO_COUNT->Value(), 1);
    EXPECT_TRUE(answers.empty());
    Frames(1);
    EXPECT_EQ(playing, (std::vector<bool>{false, true}));
    EXPECT_TRUE(answers.empty()) << "the result arrived this frame and was handed on";
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true})) << "two frames after the SDK sent its result";
    const auto sent = Sent();
    // An ASSERT, because the next lines index into the vector.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "UMENG showad_complete {\"position\":" + pos + ",\"type\":\"rewarded\"}");
    EXPECT_EQ(sent[1], "UMENG showRewarded_complete {\"position\":" + pos + "}");
    EXPECT_TRUE(Warnings().empty());
}

// Each close adds one to the stored count and sends "video". A count divisible by 5 also sends its
// own number and a loop key: from 4 the count becomes 5 and sends video_5 and video_loop_5. At
// multiples of 10 video_loop_10 takes the place of video_loop_5, so 9 to 10 sends three events,
// not four.
TEST_F(OmbrixAdHelperTest, VideoClosesCountEveryFifthAndTenth) {
    struct Case {
        int before;
        std::vector<std::string> adjust;
    };
    const std::vector<Case> cases{
        {0, {"ADJUST video"}},
        {4, {"ADJUST video", "ADJUST video_5", "ADJUST video_loop_5"}},
        {9, {"ADJUST video", "ADJUST video_10", "ADJUST video_loop_10"}},
        {14, {"ADJUST video", "ADJUST video_15", "ADJUST video_loop_5"}},
        {19, {"ADJUST video", "ADJUST video_20", "ADJUST video_loop_10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Writing the count first makes each case independent of the closes before it.
        PlayerPrefs::AD_VIDEO_COUNT->Value(c.before);
        SdkSends("OnAdClosed", "VIDEO", 0);
        Frames(2);
        EXPECT_EQ(Sent("ADJUST"), c.adjust);
        EXPECT_EQ(PlayerPrefs::AD_VIDEO_COUNT->Value(), c.before + 1);
    }
}

// The request was for a video but the SDK serves an interstitial. Revenue, call and failure events
// keep ad_type "video", with ad_content telling what was really served in the first two, while
// ad_show and the ADJUST event name the interstitial.
TEST_F(OmbrixAdHelperTest, InterstitialServedForAVideoIsReportedAsTheVideo) {
    Script([](device::SdkScript& s) {
        s.ads["VIDEO"].servedType = "INTERSTITIAL";
        s.ads["VIDEO"].result = "COMPLETE";
        s.ads["VIDEO"].ecpm = 0.001;
        s.ads["VIDEO"].showFrames = 5;
        s.onlineParams[Ombrix::Ombrix::HIGH_VALUE_INTERSTITIAL] = "true";
    });
    int answered = 0;
    manager->ShowRewarded("激励 解锁", [&](bool) { ++answered; }, false, {});
    // Preconditions for the texts below: the pending request must still count as rewarded, and
    // "ecpm" is the value expected in ad_ecpm_parameter.
    ASSERT_EQ(manager->LastShowAdType, EcpmAdType::REWARDED);
    ASSERT_EQ(manager->EcpmParameter, "ecpm");
    // Drops the events of the request itself, so the next check sees those of the show alone.
    Forget();
    Frames(1);
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            R"(ZK ad_revenue {"ad_type":"video","ad_provider":"admob","ad_id":"激励 解锁","revenue":0.001,"ad_content":"interstitial","ad_ecpm_parameter":"ecpm"})",
            "ADJUST interstitial",
            R"(ZK ad_call {"ad_type":"video","flags":"has_ad","ad_id":"激励 解锁","ad_content":"interstitial","ad_ecpm_parameter":"ecpm"})",
            R"(ZK ad_show {"ad_type":"interstitial","ad_provider":"admob","ad_id":"激励 解锁"})"}));
    // Ten frames outlast the five on screen, so the close and the result have both had time to
    // arrive before the silence is checked.
    Frames(10);
    EXPECT_EQ(answered, 0) << "a COMPLETE result answers no video request";

    // The same interstitial failing to show.
    Script([](device::SdkScript& s) { s.ads["VIDEO"].result = "FAIL"; });
    manager->ShowRewarded("激励 解锁", [&](bool) { ++answered; }, false, {});
    Forget();
    Frames(5);
    // The full comparison also proves that a failed show sends no ad_show, ad_call or ad_revenue.
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            R"(ZK ad_fail_show {"ad_type":"video","ad_provider":"admob","ad_id":"激励 解锁","ad_ecpm_parameter":"ecpm"})"}));
    EXPECT_EQ(answered, 0) << "a video that failed to show never calls back";
}

// With no rewarded request pending, each event is reported under the type in its own record.
// Banners carry a fixed ad_id in ad_show and ad_revenue, but their showad_complete uses the
// manager's position. SPLASH and NATIVE are sent with a null ad_type, and an empty list means the
// event sends nothing at all.
TEST_F(OmbrixAdHelperTest, PlainKindsReportTheirOwnType) {
    manager->position = "插屏 下一关";
    // Must not be REWARDED here: the interstitial test above shows that a pending video request
    // changes the reported type.
    manager->LastShowAdType = EcpmAdType::INTERNAL;
    struct Case {
        const char* event;
        const char* type;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases{
        {"OnAdShown",
         "INTERSTITIAL",
         {"ADJUST interstitial",
          R"(ZK ad_show {"ad_type":"interstitial","ad_provider":"pangle","ad_id":"插屏 下一关"})",
          R"(UMENG showInterstitial_success {"position":"插屏 下一关","channel":"Ombrix"})"}},
        {"OnAdShown",
         "BANNER",
         {"ADJUST banner", R"(ZK ad_show {"ad_type":"banner","ad_provider":"pangle","ad_id":"横幅轮播"})"}},
        {"OnAdShown", "SPLASH", {R"(ZK ad_show {"ad_type":null,"ad_provider":"pangle","ad_id":"插屏 下一关"})"}},
        {"OnAdRevenue",
         "BANNER",
         {R"(ZK ad_revenue {"ad_type":"banner","ad_provider":"pangle","ad_id":"横幅轮播","revenue":0.0})"}},
        {"OnAdRevenue",
         "NATIVE",
         {R"(ZK ad_revenue {"ad_type":null,"ad_provider":"pangle","ad_id":"插屏 下一关","revenue":0.0})"}},
        {"OnAdFailedToShow",
         "INTERSTITIAL",
         {R"(ZK ad_fail_show {"ad_type":"interstitial","ad_provider":"pangle","ad_id":"插屏 下一关"})"}},
        {"OnAdFailedToShow", "BANNER", {}},
        {"OnAdClosed", "INTERSTITIAL", {R"(UMENG showad_complete {"position":"插屏 下一关","type":"interstitial"})"}},
        {"OnAdClosed", "BANNER", {R"(UMENG showad_complete {"position":"插屏 下一关","type":"banner"})"}},
        {"OnAdClosed", "OTHER", {}},
        {"OnAdClicked", "VIDEO", {}},
        {"OnAdRewarded", "VIDEO", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.type);
        SdkSends(c.event, c.type, 0);
        // Enough frames for the manager's deferred steps too, so that a late event cannot leak
        // into the next case.
        Frames(3);
        EXPECT_EQ(Sent(), c.sent);
    }
    // SPLASH, NATIVE and OTHER are known kinds even where they report null, unlike the unknown
    // name in the next test.
    EXPECT_TRUE(Warnings().empty());
}

// An unknown type does not lose the event: it is still sent with a null ad_type, as for SPLASH,
// and the odd name appears in the log.
TEST_F(OmbrixAdHelperTest, RecordTypeThatNamesNoKindIsOneWarningAndCountsAsAnotherKind) {
    manager->position = "p";
    SdkSends("OnAdShown", "MYSTERY", 0);
    Frames(2);
    EXPECT_EQ(Sent(), (std::vector<std::string>{R"(ZK ad_show {"ad_type":null,"ad_provider":"pangle","ad_id":"p"})"}));
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"[OmbrixAdHelper] The ad record's type names no ad kind,MYSTERY"}));
}

// The listener may not touch PlayerPrefs or send analytics on the caller's thread; it only queues
// work. The join in FromOtherThread makes the zero checks meaningful, since the calls have
// finished by then.
TEST_F(OmbrixAdHelperTest, EventsStayOnTheSdkThreadUntilTheNextFrameRunsThem) {
    FromOtherThread([&](Ombrix::AdListener& l) {
        l.OnAdRevenue(Record("VIDEO", 0.02));
        l.OnAdClosed(Record("VIDEO", 0));
        l.OnAdShow(Record("VIDEO", 0));
    });
    EXPECT_TRUE(device::Sdk::TrackedEvents().empty()) << "nothing ran on the SDK's thread";
    EXPECT_FLOAT_EQ(PlayerPrefs::AD_REVENUE_DAY->Value(), 0.0f);
    EXPECT_EQ(PlayerPrefs::AD_VIDEO_COUNT->Value(), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(PlayerPrefs::AD_REVENUE_DAY->Value(), 0.02f);
    EXPECT_EQ(PlayerPrefs::AD_VIDEO_COUNT->Value(), 1);
    // Handed over in one frame: run newest first, as every zero-delay action is.
    const auto sent = Sent("ZK");
    // OnAdShow yields ad_call and ad_show, and the other two callbacks one event each. The calls
    // were revenue, close, show, so the events come out as show, close, revenue.
    ASSERT_EQ(sent.size(), 4u);
    // rfind with start position 0 finds the text at the very beginning or not at all, which makes
    // it a prefix test.
    EXPECT_EQ(sent[0].rfind("ZK ad_call ", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1].rfind("ZK ad_show ", 0), 0u) << sent[1];
    EXPECT_EQ(sent[2].rfind("ZK ad_ok ", 0), 0u) << sent[2];
    EXPECT_EQ(sent[3].rfind("ZK ad_revenue ", 0), 0u) << sent[3];
}

TEST_F(OmbrixAdHelperTest, HourMilestonesReportEveryMultipleTheSumPassesAtFloatPrecision) {
    // The largest float below 0.4f, for checking both sides of the boundary.
    const float belowPoint4 = std::nextafter(0.4f, 0.0f);
    const float max = std::numeric_limits<float>::max();
    struct Case {
        float from;
        float to;
        // Sends of the keys of 0.01, 0.02, 0.03, 0.3, 0.4, 0.5 and 0.6.
        std::array<int, 7> sends;
        // True when at least one key hits the limit of 100. From 0 to 1.01 there are 101 multiples
        // of 0.01, so that key is cut to 100. In the 1e12 row all seven keys are cut, yet there is
        // still a single warning.
        bool bounded;
    };
    const std::vector<Case> cases{
        {0.0f, 0.0f, {}, false},
        {0.0f, 0.005f, {}, false},
        {0.0f, 0.01f, {1}, false},
        {0.0f, 0.02f, {2, 1}, false},
        {0.01f, 0.02f, {1, 1}, false},
        {0.02f, 0.03f, {1, 0, 1}, false},
        {0.3f, 0.31f, {1}, false},
        {0.35f, 0.65f, {30, 15, 10, 1, 1, 1, 1}, false},
        {0.35f, 0.85f, {50, 25, 17, 1, 2, 1, 1}, false},
        {0.39f, 0.4f, {1, 1, 0, 0, 1}, false},
        {0.6f, 0.79f, {19, 9, 6}, false},
        {0.79f, 0.8f, {1, 1, 0, 0, 1}, false},
        // One float step below 0.4 has not reached it; 0.4 itself has.
        {0.0f, belowPoint4, {39, 19, 13, 1}, false},
        {belowPoint4, 0.4f, {1, 1, 0, 0, 1}, false},
        {0.0f, 1.0f, {100, 50, 33, 3, 2, 2, 1}, false},
        {0.0f, 1.01f, {100, 50, 33, 3, 2, 2, 1}, true},
        {0.0f, 1e12f, {100, 100, 100, 100, 100, 100, 100}, true},
        {1e12f, max, {100, 100, 100, 100, 100, 100, 100}, true},
        {max, max, {}, false},
    };
    // Keys are written with a point whatever the program's locale.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale object owns the new facet and deletes it. The global locale affects the whole
    // process, so the old one is put back at the end; the loop uses EXPECT, not ASSERT, and so
    // cannot return before that.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    // Same order as Case::sends; the two arrays are matched by index.
    const std::array<const char*, 7> thresholds{"0.01", "0.02", "0.03", "0.3", "0.4", "0.5", "0.6"};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Format("{0} -> {1}", c.from, c.to));
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < thresholds.size(); ++i) {
            // Adds sends[i] copies of the key. Keys are therefore expected grouped by threshold in
            // ascending order, not in the order in which the sum passed them.
            expected.insert(expected.end(), static_cast<std::size_t>(c.sends[i]),
                            std::string("48hour_ad_revenue_") + thresholds[i]);
        }
        EXPECT_EQ(OmbrixAdHelper::Listener::HourMilestoneKeys(c.from, c.to), expected);
        EXPECT_EQ(Warnings().size(), c.bounded ? 1u : 0u) << "one warning when a key is bounded";
    }
    std::locale::global(previous);
}

// Adding 0.001f a thousand times gathers rounding error, so a milestone need not fall on exactly
// step 400 or 800. The test therefore asks of each step whether the sum itself crossed the float
// threshold, and expects a key on that step and no other.
TEST_F(OmbrixAdHelperTest, AFloatSumOfSmallRevenuesReportsEachMultipleAtTheStepThatReachesIt) {
    // 0.4 and 0.8 as the floats the sum is compared with.
    const auto reached = [](float sum) { return (sum >= 0.4f ? 1 : 0) + (sum >= 0.8f ? 1 : 0); };
    float sum = 0;
    int total = 0;
    for (int i = 0; i < 1000; ++i) {
        const float before = sum;
        sum += 0.001f;
        const auto keys = OmbrixAdHelper::Listener::HourMilestoneKeys(before, sum);
        const auto sends = std::count(keys.begin(), keys.end(), "48hour_ad_revenue_0.4");
        EXPECT_EQ(sends, reached(sum) - reached(before)) << "step " << i << ": " << before << " -> " << sum;
        total += static_cast<int>(sends);
    }
    // The sum ends near 1.0, past 0.4 and 0.8 but short of 1.2. Two in total shows that rounding
    // neither repeated nor skipped a milestone.
    EXPECT_EQ(total, 2);
}

TEST_F(OmbrixAdHelperTest, RevenueWithinTheFirst48HoursAlsoGrowsThe48HourSum) {
    struct Case {
        std::int64_t hoursSinceFirstOpen;
        float hourSum;
        std::vector<std::string> adjust;
    };
    const std::vector<std::string> totals{"ADJUST total_ad_revenue_0.01", "ADJUST total_ad_revenue_0.02",
                                          "ADJUST total_ad_revenue_0.03", "ADJUST total_ad_revenue_0.04",
                                          "ADJUST total_ad_revenue_0.05", "ADJUST total_ad_revenue_0.07",
                                          "ADJUST total_ad_revenue_0.1",  "ADJUST total_ad_revenue_0.2",
                                          "ADJUST total_ad_revenue_0.3",  "ADJUST total_ad_revenue_0.4"};
    std::vector<std::string> both = totals;
    // The sum also passes smaller 48-hour thresholds such as 0.01, but among those keys 0.4 alone
    // is expected to arrive at ADJUST.
    both.push_back("ADJUST 48hour_ad_revenue_0.4");
    // The window is open at its end: hour 47 still counts towards the 48-hour sum, hour 48 no
    // longer does.
    for (const Case& c : {Case{1, 0.45f, both}, Case{47, 0.45f, both}, Case{48, 0, totals}, Case{49, 0, totals}}) {
        SCOPED_TRACE(c.hoursSinceFirstOpen);
        PlayerPrefs::AD_REVENUE_DAY->Value(0);
        PlayerPrefs::AD_REVENUE_48_HOUR->Value(0);
        // Without emptying the list of reported thresholds, the later cases would send no totals,
        // since each is reported once.
        PlayerPrefs::AD_REVENUE_TRACK->Value({});
        nowMs = INSTALL_MS + c.hoursSinceFirstOpen * HOUR_MS;
        SdkSends("OnAdRevenue", "INTERSTITIAL", 0.45);
        Frames(1);
        EXPECT_EQ(Sent("ADJUST"), std::vector<std::string>{}) << "the milestone steps come a frame later";
        Frames(1);
        // Both steps were scheduled in one frame, the total one last: it runs first.
        EXPECT_EQ(Sent("ADJUST"), c.adjust);
        EXPECT_FLOAT_EQ(PlayerPrefs::AD_REVENUE_48_HOUR->Value(), c.hourSum);
        EXPECT_FLOAT_EQ(PlayerPrefs::AD_REVENUE_DAY->Value(), 0.45f);
    }
    // AD_REVENUE_TOTAL is not reset between the cases, so it holds all four revenues, 1.8, inside
    // and outside the window alike.
    EXPECT_FLOAT_EQ(PlayerPrefs::AD_REVENUE_TOTAL->Value(), 4 * 0.45f);
}

TEST_F(OmbrixAdHelperTest, TotalMilestonesAreReportedOnceEachWhenADaysRevenueFirstReachesThem) {
    for (int i = 0; i < 4; ++i) {
        SdkSends("OnAdRevenue", "VIDEO", 0.01);
        Frames(2);
    }
    EXPECT_EQ(Sent("ADJUST"),
              (std::vector<std::string>{"ADJUST total_ad_revenue_0.01", "ADJUST total_ad_revenue_0.02",
                                        "ADJUST total_ad_revenue_0.03", "ADJUST total_ad_revenue_0.04"}));
    // The reported thresholds are stored, which is what keeps them from being sent again after the
    // day's sum returns to zero.
    EXPECT_EQ(PlayerPrefs::AD_REVENUE_TRACK->Value(), (std::vector<double>{0.01, 0.02, 0.03, 0.04}));

    // The next launch's daily reset.
    PlayerPrefs::AD_REVENUE_DAY->Value(0);
    // The new day's sum jumps from 0 to 0.05 and so passes five thresholds, but the first four are
    // already in the list.
    SdkSends("OnAdRevenue", "VIDEO", 0.05);
    Frames(2);
    EXPECT_EQ(Sent("ADJUST"), (std::vector<std::string>{"ADJUST total_ad_revenue_0.05"}));
    SdkSends("OnAdRevenue", "VIDEO", 0.01);
    Frames(2);
    EXPECT_EQ(Sent("ADJUST"), std::vector<std::string>{}) << "0.06 reaches no new threshold";
}

TEST_F(OmbrixAdHelperTest, HugeRevenueSendsEachMilestoneAtMostAHundredTimesInOneFrame) {
    nowMs = INSTALL_MS + HOUR_MS;
    FromOtherThread([](Ombrix::AdListener& l) { l.OnAdRevenue(Record("VIDEO", 1e12)); });
    Frames(2);
    const auto adjust = Sent("ADJUST");
    // The 200 are two keys at the limit of 100 each.
    EXPECT_EQ(adjust.size(), OmbrixAdHelper::TOTAL_THRESHOLDS.size() + 200) << "all totals, 48 h 0.4 and 0.5";
    EXPECT_EQ(std::count(adjust.begin(), adjust.end(), "ADJUST 48hour_ad_revenue_0.4"), 100);
    EXPECT_EQ(std::count(adjust.begin(), adjust.end(), "ADJUST 48hour_ad_revenue_0.5"), 100);
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_FLOAT_EQ(PlayerPrefs::AD_REVENUE_48_HOUR->Value(), 1e12f);

    // The float sums stop at their largest value instead of turning infinite.
    FromOtherThread([](Ombrix::AdListener& l) {
        // Each 3e38 fits into a float, whose maximum is about 3.4e38, but their sum does not.
        l.OnAdRevenue(Record("VIDEO", 3e38));
        l.OnAdRevenue(Record("VIDEO", 3e38));
    });
    Frames(2);
    EXPECT_EQ(PlayerPrefs::AD_REVENUE_DAY->Value(), std::numeric_limits<float>::max());
    EXPECT_EQ(PlayerPrefs::AD_REVENUE_48_HOUR->Value(), std::numeric_limits<float>::max());
    EXPECT_EQ(Warnings().size(), 2u) << "each of the two passes the bound again";
}

// A refused revenue leaves no trace beyond its warning: no ad_revenue event, no milestone, and the
// three sums unchanged.
TEST_F(OmbrixAdHelperTest, RevenueThatIsNotAFiniteNonNegativeNumberIsRefusedWithOneWarning) {
    nowMs = INSTALL_MS + HOUR_MS;
    // Starting from a non-zero sum lets the test tell "left alone" from "reset to zero".
    PlayerPrefs::AD_REVENUE_DAY->Value(0.5f);
    const double inf = std::numeric_limits<double>::infinity();
    // 1e39 is a finite double but lies beyond the float range, so it is refused just like
    // infinity.
    for (const double bad : {std::nan(""), inf, -inf, -0.25, 1e39}) {
        SCOPED_TRACE(bad);
        FromOtherThread([bad](Ombrix::AdListener& l) { l.OnAdRevenue(Record("VIDEO", bad)); });
        Frames(2);
        EXPECT_EQ(Warnings().size(), 1u);
        EXPECT_TRUE(Sent().empty());
        EXPECT_FLOAT_EQ(PlayerPrefs::AD_REVENUE_DAY->Value(), 0.5f);
        EXPECT_FLOAT_EQ(PlayerPrefs::AD_REVENUE_TOTAL->Value(), 0.0f);
        EXPECT_FLOAT_EQ(PlayerPrefs::AD_REVENUE_48_HOUR->Value(), 0.0f);
    }
    // Through the SDK's own record too.
    SdkSends("OnAdRevenue", "VIDEO", -1);
    Frames(2);
    // The message ends with the network, the type and the value of the refused record.
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "[OmbrixAdHelper] Ad revenue refused: not a finite non-negative number,pangle,VIDEO,-1"}));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(OmbrixAdHelperTest, AdapterAsksTheFacade) {
    // A helper of the test's own, apart from the manager, to check that its answers come from the
    // SDK's script and its commands reach the SDK.
    OmbrixAdHelper helper;
    Script([](device::SdkScript& s) {
        s.ads["INTERSTITIAL"].ready = false;
        s.bannerHeight = 168;
    });
    EXPECT_EQ(helper.Channel(), "Ombrix");
    EXPECT_FALSE(helper.IsReadyInterstitial());
    EXPECT_TRUE(helper.IsReadyRewarded());
    EXPECT_TRUE(helper.IsReadyBanner());
    EXPECT_FLOAT_EQ(helper.GetBannerHeight(), 168.0f);
    // Forgets the calls made so far, so the list below holds just those of the three commands.
    device::Phone::ClearCalls();
    helper.ShowBanner();
    helper.HideBanner();
    helper.Checker();
    std::vector<std::string> calls;
    // Joins method name and arguments into one text, so the comparison covers the order, the names
    // and the values passed.
    for (const auto& call : device::Phone::Calls()) calls.push_back(call.member + call.args);
    EXPECT_EQ(calls, (std::vector<std::string>{R"(showAd("BANNER", ""))", "hideBanner()", "showAdDebugger()"}));
}

}  // namespace ad_test
