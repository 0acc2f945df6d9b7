/*
 * Checks the conversion between local calendar times and Unix milliseconds in several time zones.
 * Both directions measure from one origin, the epoch as shown on the local wall clock, which is
 * taken once per world. A test therefore has to choose its zone through the fixture, which starts
 * a fresh world, before it converts anything. The cases cover dates before the epoch, parts of a
 * millisecond and stamps beyond the calendar.
 */
#include "game/tools/TimeUtil.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/util/Clock.h"
#include "engine/util/TimeZone.h"
#include "tests/support/WorldTest.h"

namespace time_util_stamp_test {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using Tallmoor::TimeUtil;

class TimeUtilStampTest : public testing_support::WorldTest {
protected:
    void Zone(int offsetMinutes) {
        // The reset drops the origin taken for the previous zone; without it, the second zone in a
        // loop would still be measured from the first one's origin.
        engine::Engine::ResetWorld();
        engine::TimeZone::SetLocalForTests(engine::TimeZone::Fixed(offsetMinutes));
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::TimeZone::ResetLocalForTests();
        engine::Clock::Reset();
    }
};

TEST_F(TimeUtilStampTest, OriginIsTheEpochOnTheLocalWallClock) {
    struct Case {
        int offset;
        DateTime origin;
    };
    // The offset is simply added to midnight: 480 minutes give 08:00, and -210 go back 3.5 hours
    // to 20:30 on the day before.
    for (const Case& c : {Case{480, DateTime(1970, 1, 1, 8, 0, 0)}, Case{0, DateTime(1970, 1, 1)},
                          Case{-210, DateTime(1969, 12, 31, 20, 30, 0)}}) {
        SCOPED_TRACE(c.offset);
        Zone(c.offset);
        EXPECT_EQ(TimeUtil::ORIGIN(), c.origin) << "taken again for the zone of a fresh world";
        EXPECT_EQ(TimeUtil::ORIGIN().Kind(), DateTimeKind::Local);
    }
}

TEST_F(TimeUtilStampTest, LocalMidnightOfTheSecondDayAtUtcPlusEight) {
    Zone(480);
    // The origin is 08:00 on the first day, so the next midnight is 16 hours later: 16 * 3,600,000
    // = 57,600,000.
    EXPECT_EQ(TimeUtil::ToUnixTime(DateTime(1970, 1, 2)), 57'600'000);
    EXPECT_EQ(TimeUtil::ToUnixTime(DateTime(1970, 1, 2, DateTimeKind::Utc)), 57'600'000) << "kind is ignored";
    EXPECT_EQ(TimeUtil::ToUnixTime(DateTime(1970, 1, 2, DateTimeKind::Local)), 57'600'000);
}

TEST_F(TimeUtilStampTest, LocalNowGivesTheUnixTimeOfTheInstant) {
    Zone(480);
    engine::Clock::SetForTests([] { return std::int64_t{1'712'345'678'901}; });
    // The local time and the origin are both shifted by 8 hours, so the shift cancels and the
    // clock's own value comes back.
    EXPECT_EQ(TimeUtil::ToUnixTime(DateTime::Now()), 1'712'345'678'901);
}

TEST_F(TimeUtilStampTest, RoundTripKeepsTheMillisecond) {
    for (int offset : {480, -300, 0}) {
        Zone(offset);
        // The dates are whole milliseconds, so nothing is lost to truncation. Some lie before the
        // origin and give negative stamps: at UTC+8, the last millisecond of 1969 is 8 hours and 1
        // ms earlier, or -28,800,001.
        for (const DateTime& d :
             {DateTime(2024, 2, 29, 23, 59, 59, 999), DateTime(1970, 1, 1, 0, 0, 0, 1),
              DateTime(1969, 12, 31, 23, 59, 59, 999), DateTime(1, 1, 1), DateTime(9999, 12, 31, 23, 59, 59, 999)}) {
            SCOPED_TRACE(d.ToString("yyyy-MM-dd HH:mm:ss.fff") + " at " + std::to_string(offset));
            EXPECT_EQ(TimeUtil::ToDateTime(TimeUtil::ToUnixTime(d)), d);
        }
    }
}

TEST_F(TimeUtilStampTest, FractionsOfAMillisecondTruncateTowardZero) {
    Zone(480);
    const std::int64_t origin = TimeUtil::ORIGIN().Ticks();
    struct Case {
        std::int64_t ticksFromOrigin;
        std::int64_t stamp;
    };
    // A millisecond has 10,000 ticks. -15,000 ticks are -1.5 ms and give -1, where rounding down
    // would give -2; one tick more than a day before the origin still gives exactly one day.
    for (const Case& c : {Case{15'000, 1}, Case{9'999, 0}, Case{-9'999, 0}, Case{-15'000, -1}, Case{-20'000, -2},
                          Case{-TimeSpan::TicksPerDay - 1, -86'400'000}}) {
        SCOPED_TRACE(c.ticksFromOrigin);
        EXPECT_EQ(TimeUtil::ToUnixTime(DateTime(origin + c.ticksFromOrigin)), c.stamp);
    }
}

TEST_F(TimeUtilStampTest, CorruptStampsAreClampedToTheCalendarWithAWarning) {
    Zone(480);
    // The clamped result stays a whole number of milliseconds from the origin, so the rest of the
    // division is taken off MaxTicks. The lower limit needs no such step, as it already lies a
    // whole number of milliseconds away.
    EXPECT_EQ(TimeUtil::ToDateTime(std::numeric_limits<std::int64_t>::max()).Ticks(),
              DateTime::MaxTicks - (DateTime::MaxTicks - TimeUtil::ORIGIN().Ticks()) % TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeUtil::ToDateTime(std::numeric_limits<std::int64_t>::min()), DateTime::MinValue());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);
    log.Clear();
    // 0 is an ordinary stamp, not a mark for a missing one: it gives the origin and no warning.
    EXPECT_EQ(TimeUtil::ToDateTime(0), TimeUtil::ORIGIN());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

}  // namespace time_util_stamp_test
