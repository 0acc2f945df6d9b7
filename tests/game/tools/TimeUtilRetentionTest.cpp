// Online stretches closed at each pause and the once-a-minute retention check: the 48-hour
// window, the repair of a broken list, the thresholds and their markers.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/sdk/Sdk.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Clock.h"
#include "engine/util/TimeZone.h"
#include "framework/setting/Setting.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/tools/TimeUtil.h"
#include "tests/support/PhoneTest.h"

namespace time_util_retention_test {

using Tallmoor::PlayerPrefs;
using Tallmoor::TimeUtil;
using Stamps = std::vector<std::int64_t>;
using Markers = std::vector<std::int32_t>;
using V = std::vector<std::string>;

constexpr std::int64_t MINUTE_MS = 60 * 1000;
constexpr std::int64_t HOUR_MS = 60 * MINUTE_MS;
// The Adjust tokens of "retain_time_1_day" and "retain_time_3_day".
constexpr const char* DAY_1 = "om8dil";
constexpr const char* DAY_3 = "9g3qvt";

class TimeUtilRetentionTest : public testing_support::PhoneTest {
protected:
    // 2025-08-26 10:00 at UTC+8.
    static constexpr std::int64_t INSTALL_MS = 1756173600000;

    void SetUp() override {
        PhoneTest::SetUp();
        engine::TimeZone::SetLocalForTests(engine::TimeZone::Fixed(8 * 60));
        engine::Clock::SetForTests([this] { return nowMs; });
        engine::PlayerPrefs::DeleteAll();
        PlayerPrefs::FIRST_OPEN_DAY->Value(INSTALL_MS);
        // With this flag false, events are not sent and a warning is logged instead, so the
        // fixture sets it and one test clears it again.
        Tallmoor::Track::Inst()->setup = true;
        // Last in the setup, so the checks on warnings see only what the test itself causes.
        log.Clear();
    }
    void TearDown() override {
        PhoneTest::TearDown();
        engine::Clock::Reset();
        engine::TimeZone::ResetLocalForTests();
    }

    // The component, created with the clock at `createdMs`.
    TimeUtil* Create(std::int64_t createdMs) {
        // The clock is set first because the component takes the current time as the start of its
        // first stretch.
        nowMs = createdMs;
        return TimeUtil::Inst();
    }
    // Game time and the wall clock move on together.
    void Seconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The wall clock moves before the frame, so a check run in that frame already sees the
            // new second.
            nowMs += 1000;
            Frames(1, 1.0f);
        }
    }
    static V Adjust() {
        V keys;
        for (const auto& e : device::Sdk::TrackedEvents()) {
            // Keeps the tokens sent to this end point only, but clears the events of all of them.
            // Each call therefore reports what was sent since the previous one.
            if (e.endPoint == "ADJUST") keys.push_back(e.key);
        }
        device::Sdk::ClearTrackedEvents();
        return keys;
    }
    // Returns the live list by reference. Writing through it changes memory only; the stored text
    // follows at the next save.
    static Stamps& Online() { return PlayerPrefs::TRACK_ONLINE_TIME_LIST->Value(); }
    static Markers& Retained() { return PlayerPrefs::TRACK_RETAIN_LIST->Value(); }
    // Reads the saved text itself, to tell what was saved from what is only in memory.
    static std::string Stored(const char* key) {
        return framework::Setting::GetString(std::string("player_prefs.") + key);
    }

    std::int64_t nowMs = INSTALL_MS;
};

TEST_F(TimeUtilRetentionTest, APauseClosesTheStretchAndSavesAResumeOnlyStartsTheNext) {
    Create(INSTALL_MS);
    nowMs += 5 * MINUTE_MS;
    engine::Application::SendPause(true);
    // The list is flat: start, end, start, end. 5 minutes are 300,000 ms, so 1756173600000 is
    // followed by 1756173900000.
    EXPECT_EQ(Online(), (Stamps{INSTALL_MS, INSTALL_MS + 5 * MINUTE_MS}));
    EXPECT_EQ(Stored("track_online_time_list"), R"({"value":[1756173600000,1756173900000]})");

    nowMs += 20 * MINUTE_MS;
    engine::Application::SendPause(false);
    EXPECT_EQ(Online().size(), 2u) << "a resume appends nothing";
    nowMs += 1;
    engine::Application::SendPause(true);
    // Each pause also moves the start of the next stretch to its own instant. The second pause
    // therefore adds a pair of length zero, and the list keeps an even length.
    engine::Application::SendPause(true);
    const std::int64_t resumed = INSTALL_MS + 25 * MINUTE_MS;
    EXPECT_EQ(Online(),
              (Stamps{INSTALL_MS, INSTALL_MS + 5 * MINUTE_MS, resumed, resumed + 1, resumed + 1, resumed + 1}))
        << "the stretch starts at the resume; a second pause in the same millisecond adds an empty one";
}

TEST_F(TimeUtilRetentionTest, OnlyTheLast48HoursCountAndStalePairsAreDropped) {
    // Checked at N with the current stretch open for one hour; stored pairs before it.
    const std::int64_t n = INSTALL_MS + 50 * HOUR_MS;  // day 2
    struct Case {
        const char* what;
        Stamps stored;
        std::int64_t currentMs;  // length of the open stretch
        V sent;
        Stamps kept;
    };
    // The end lies exactly on the cut-off at N - 48 h, which already counts as outside the window.
    const Stamps stale{n - 50 * HOUR_MS, n - 48 * HOUR_MS};
    // Only the time from N - 48 h to N - 25 h counts, 23 hours; one open hour brings it to 24 h,
    // or 1440 minutes. The stored pair is kept whole, not cut at the window.
    const Stamps across{n - 49 * HOUR_MS, n - 25 * HOUR_MS};  // 23 h inside the window
    const std::vector<Case> cases{
        {"stale pair adds nothing",
         {stale[0], stale[1], n - 3 * HOUR_MS, n - 2 * HOUR_MS},
         HOUR_MS,
         {DAY_1},
         {n - 3 * HOUR_MS, n - 2 * HOUR_MS}},
        {"the part after the cut-off makes 24 h", across, HOUR_MS, {}, across},
        {"one millisecond short of 24 h", across, HOUR_MS - 1, {DAY_1}, across},
        // After the clock went back, a stale pair whose end equals the start of a pair before it.
        {"the stale pair itself is dropped", {across[0], across[1], n - 50 * HOUR_MS, across[0]}, HOUR_MS, {}, across},
        {"a pair of equal stamps",
         {n - 2 * HOUR_MS, n - HOUR_MS, n - HOUR_MS, n - HOUR_MS},
         HOUR_MS,
         {DAY_1},
         {n - 2 * HOUR_MS, n - HOUR_MS, n - HOUR_MS, n - HOUR_MS}},
    };
    TimeUtil* util = Create(INSTALL_MS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the 1440 left by the previous case would block both milestones.
        Retained().clear();
        Online() = c.stored;
        nowMs = n - c.currentMs;
        // The start is set by hand with the clock turned back, then the clock goes to N. This
        // gives an open stretch of exactly currentMs without creating the component again.
        util->startTime = engine::DateTime::Now();
        nowMs = n;
        util->TrackRetainTime();
        // Without 24 h online, the day milestone of the first day takes the marker.
        EXPECT_EQ(Adjust(), c.sent);
        // The marker is the same whichever way it was reached, by 24 hours online or by the day;
        // only the sent tokens tell the two apart.
        EXPECT_EQ(Retained(), Markers{1440});
        EXPECT_EQ(Online(), c.kept);
    }
    EXPECT_EQ(Stored("track_retain_list"), R"({"value":[1440]})");
    EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty());
}

TEST_F(TimeUtilRetentionTest, AnOddListLosesItsLastValueWithAWarning) {
    TimeUtil* util = Create(INSTALL_MS + 10 * HOUR_MS);
    const std::int64_t a = INSTALL_MS + HOUR_MS, b = INSTALL_MS + 2 * HOUR_MS, c = INSTALL_MS + 3 * HOUR_MS;
    // Starts sit at even positions and ends at odd ones, so the third value is a start with no end
    // and cannot be counted.
    Online() = {a, b, c};
    util->TrackRetainTime();
    EXPECT_EQ(log.Messages(engine::LogType::Warning), V{"数据异常, 删除尾部数据: " + std::to_string(c)});
    EXPECT_EQ(Online(), (Stamps{a, b}));
    EXPECT_EQ(Stored("track_online_time_list"), R"({"value":[]})") << "repaired in storage at the next save only";
}

TEST_F(TimeUtilRetentionTest, TheCheckRunsEveryMinuteOfGameTimeAndSendsEachDayOnce) {
    Create(INSTALL_MS);
    Seconds(59);
    EXPECT_TRUE(Retained().empty()) << "no check before 60 s";
    // The 60th second completes the first period, and the check falls in that frame.
    Seconds(1);
    EXPECT_EQ(Adjust(), V{DAY_1}) << "the install day is day 1";
    EXPECT_EQ(Retained(), Markers{1440});

    engine::Time::SetTimeScale(0);
    // 62 hours open are 3720 minutes, short of the 4320 for three days online, so the day
    // milestone is the one that applies and its token is sent.
    nowMs = INSTALL_MS + 62 * HOUR_MS;  // day 3
    // The frames pass but game time stands still, so even 600 of them do not complete a period.
    Frames(600, 1.0f);
    EXPECT_TRUE(Adjust().empty()) << "stopped game time holds the check";
    engine::Time::SetTimeScale(1);
    Seconds(60);
    EXPECT_EQ(Adjust(), V{DAY_3});
    EXPECT_EQ(Retained(), (Markers{1440, 4320}));
    // Three more checks run; 4320 is already in the list, so none of them sends again.
    Seconds(180);
    EXPECT_TRUE(Adjust().empty());
    EXPECT_EQ(Stored("track_retain_list"), R"({"value":[1440,4320]})");
}

TEST_F(TimeUtilRetentionTest, ThreeDaysOnlineTakeTheMarkerWithoutAnEvent) {
    TimeUtil* util = Create(INSTALL_MS);
    // With 1440 already present, only the three-day milestone is left. The open stretch gives 72 *
    // 60 = 4320 minutes and takes that marker before the day is considered.
    Retained() = {1440};
    nowMs = INSTALL_MS + 72 * HOUR_MS;  // day 4, one stretch of 4320 minutes
    util->TrackRetainTime();
    EXPECT_TRUE(Adjust().empty()) << "the minute keys have no token";
    EXPECT_EQ(Retained(), (Markers{1440, 4320})) << "which blocks the day milestone for good";
}

TEST_F(TimeUtilRetentionTest, AStoredStopMarkerEndsTheRoutineAtOnce) {
    // Set before the component is created, so its routine finds the marker at the start. Without
    // it, the first check after 60 s would send the day 1 token.
    PlayerPrefs::TRACK_RETAIN_LIST->Value({30});
    Create(INSTALL_MS);
    Seconds(300);
    EXPECT_TRUE(Adjust().empty());
    EXPECT_EQ(Retained(), Markers{30});
}

TEST_F(TimeUtilRetentionTest, BeforeAnalyticsAreSetUpTheFirstDayIsMarkedAndNeverSent) {
    Tallmoor::Track::Inst()->setup = false;
    Create(INSTALL_MS);
    Seconds(60);
    EXPECT_EQ(log.Messages(engine::LogType::Warning), V{"埋点未初始化,retain_time_1_day"});
    Tallmoor::Track::Inst()->setup = true;
    // Two more checks run with analytics ready, but the marker was written although the event was
    // not sent, so nothing is made up for.
    Seconds(120);
    EXPECT_TRUE(Adjust().empty());
    EXPECT_EQ(Retained(), Markers{1440});
}

}  // namespace time_util_retention_test
