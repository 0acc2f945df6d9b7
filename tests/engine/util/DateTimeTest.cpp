/*
 * Checks dates, time spans, text formats, the Unix epoch and time zones, mostly against fixed
 * values. Dates are counted in ticks, 10000 to a millisecond, from the first day of year 1 to the
 * last of year 9999; constructors and arithmetic throw outside that range, while conversions clamp
 * to it. Tests that need the current time or a local zone replace the process-wide ones and put
 * them back afterwards, since other tests share them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/util/DateTime.h"
#include "tests/support/LogCapture.h"

namespace engine {
// Readable failures.
inline void PrintTo(const DateTime& t, std::ostream* os) { *os << t.ToString("yyyy-MM-dd HH:mm:ss.fffffff"); }
}  // namespace engine

namespace engine::testing {
namespace {

TEST(DateTime, CalendarFacts) {
    struct Case {
        int year, month, day;
        DayOfWeek dayOfWeek;
        int dayOfYear;
    };
    // Day 60 is 1 March in a common year and 29 February in a leap year, so it shows whether 1900,
    // a common year, and 2000, a leap year, are told apart.
    const Case cases[] = {
        {1, 1, 1, DayOfWeek::Monday, 1},           {1900, 3, 1, DayOfWeek::Thursday, 60},
        {1969, 12, 31, DayOfWeek::Wednesday, 365}, {2000, 2, 29, DayOfWeek::Tuesday, 60},
        {2023, 3, 1, DayOfWeek::Wednesday, 60},    {2024, 2, 29, DayOfWeek::Thursday, 60},
        {2024, 12, 31, DayOfWeek::Tuesday, 366},   {9999, 12, 31, DayOfWeek::Friday, 365},
    };
    for (const auto& c : cases) {
        const DateTime d(c.year, c.month, c.day);
        EXPECT_EQ(d.DayOfWeek(), c.dayOfWeek) << c.year;
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear) << c.year;
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // The constructor goes down to milliseconds, so the last 9999 ticks of the final one are added
    // by hand.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999, DateTime::MaxTicks);
}

// Keeps a second calendar in plain integers and compares it with the class day by day, from 1600
// through 2400. That span takes in century years of both kinds, such as 1700 without a leap day
// and 2000 with one.
TEST(DateTime, EveryDayFollowsTheLastForEightCenturies) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = 1600, m = 1, d = 1, dayOfYear = 1;
    DateTime day(1600, 1, 1);
    // Taken from the class itself, so this loop proves only that weekdays follow each other;
    // CalendarFacts pins them to real dates.
    int weekday = static_cast<int>(day.DayOfWeek());
    while (y <= 2400) {
        // ASSERT rather than EXPECT: after one wrong day the later ones would most likely fail
        // too, some 290000 of them.
        ASSERT_EQ(day.Year(), y);
        ASSERT_EQ(day.Month(), m) << y;
        ASSERT_EQ(day.Day(), d) << y << "-" << m;
        ASSERT_EQ(day.DayOfYear(), dayOfYear) << y;
        ASSERT_EQ(static_cast<int>(day.DayOfWeek()), weekday) << y;
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        const int length = lengths[m - 1] + (m == 2 && leap ? 1 : 0);
        ++dayOfYear;
        weekday = (weekday + 1) % 7;
        // Carries from day to month to year. The day of the year was already raised above and goes
        // back to 1 only when the year turns.
        if (++d > length) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
                dayOfYear = 1;
            }
        }
        day = day.AddDays(1);
    }
}

TEST(DateTime, RejectsDatesThatDoNotExist) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    // A default DateTime is the earliest one, so a single day back already leaves the range.
    EXPECT_THROW(DateTime().AddDays(-1), std::out_of_range);
    EXPECT_THROW(DateTime().AddDays(std::nan("")), std::out_of_range);
}

TEST(DateTime, ArithmeticAndNegativeSpans) {
    const DateTime newYear(2024, 1, 1);
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29));
    // The half hour carries over midnight and the year at once: 23:00 plus 1:30 is 00:30 on 1
    // January.
    EXPECT_EQ(DateTime(2023, 12, 31, 23, 0, 0).AddHours(1.5), DateTime(2024, 1, 1, 0, 30, 0));
    // Fractions round to whole milliseconds, half away from zero.
    EXPECT_EQ(newYear.AddMilliseconds(0.5).Millisecond(), 1);
    EXPECT_EQ(newYear.AddMilliseconds(0.4), newYear);
    // Half a millisecond back rounds away from zero to a whole one, which lands in the previous
    // year.
    EXPECT_EQ(newYear.AddSeconds(-0.0005), DateTime(2023, 12, 31, 23, 59, 59, 999));

    const TimeSpan back = DateTime(1969, 12, 31, 12, 0, 0) - DateTime(1970, 1, 1);
    EXPECT_EQ(back.TotalDays(), -0.5);
    EXPECT_EQ(back.TotalMilliseconds(), -43200000.0);
    // The parts are cut towards zero: minus half a day is 0 days and -12 hours, not -1 day and
    // +12.
    EXPECT_EQ(back.Days(), 0);
    EXPECT_EQ(back.Hours(), -12);
    EXPECT_EQ(back.ToString(), "-12:00:00");
    EXPECT_EQ((DateTime(1970, 1, 1) - DateTime(1971, 1, 1)).TotalDays(), -365.0);
    // 2024 is a leap year, hence 366.
    EXPECT_EQ((DateTime(2025, 1, 1) - DateTime(2024, 1, 1)).Days(), 366);

    const TimeSpan span = TimeSpan::FromDays(-1.5);
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -12);
    // One sign in front covers the whole text, days and hours alike, though each part is negative
    // on its own.
    EXPECT_EQ(span.ToString(), "-1.12:00:00");
    // Five arguments are days, hours, minutes, seconds and milliseconds. The fraction is written
    // in ticks, so 4 ms becomes 0040000.
    EXPECT_EQ(TimeSpan(0, 1, 2, 3, 4).ToString(), "01:02:03.0040000");
    EXPECT_EQ(newYear - TimeSpan(1, 0, 0), DateTime(2023, 12, 31, 23, 0, 0));
    EXPECT_LT(DateTime(1969, 1, 1), newYear);
    EXPECT_EQ(DateTime(2024, 1, 1, DateTimeKind::Utc), DateTime(2024, 1, 1, DateTimeKind::Local));  // kind is a label
    EXPECT_EQ(DateTime(2024, 5, 6, 7, 8, 9).Date(), DateTime(2024, 5, 6));
}

TEST(DateTime, CustomFormats) {
    const DateTime t(2024, 3, 5, 7, 8, 9, 45);
    struct Case {
        const char* format;
        const char* text;
    };
    // A letter standing alone, such as "s" or "D", picks a ready-made format; inside a longer
    // pattern it is a field of its own. Quotes and the backslash mark text to be copied as it is.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2024-03-05 07:08:09"},
        {"yyyyMMdd", "20240305"},
        {"HH:mm:ss.fff", "07:08:09.045"},
        {"ss.FFF", "09.045"},
        {"d/M/yy h:m:s tt", "5/3/24 7:8:9 AM"},
        {"ddd, dd MMM yyyy", "Tue, 05 Mar 2024"},
        {"dddd MMMM", "Tuesday March"},
        {"'Day' d\\!", "Day 5!"},
        {"s", "2024-03-05T07:08:09"},
        {"D", "Tuesday, 05 March 2024"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.ToString(c.format), c.text) << c.format;
    EXPECT_EQ(t.ToString(), "03/05/2024 07:08:09");
    // FFF drops trailing zeros, and with nothing left of the fraction the point before it goes
    // too. The year is padded to four digits.
    EXPECT_EQ(DateTime(5, 1, 1, 18, 0, 0).ToString("yyyy HH:mm:ss.FFF tt"), "0005 18:00:00 PM");
}

TEST(DateTime, ParseExact) {
    const auto parsed = DateTime::ParseExact("2024-03-05 07:08:09", "yyyy-MM-dd HH:mm:ss", DateTimeKind::Local);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, DateTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
    // An empty optional does not equal any date, so a failed parse fails this line as well.
    EXPECT_EQ(DateTime::ParseExact("20240229", "yyyyMMdd"), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime::ParseExact("2024-3-5", "yyyy-M-d"), DateTime(2024, 3, 5));
    EXPECT_EQ(DateTime::ParseExact("07:08:09.045", "HH:mm:ss.fff")->Millisecond(), 45);
    // A two-digit 24 is read as 2024.
    EXPECT_EQ(DateTime::ParseExact("24-03-05", "yy-MM-dd"), DateTime(2024, 3, 5));

    // Unlike the constructor, which throws, parsing answers bad input with an empty optional. The
    // separators have to match exactly, and an hour of 24 is out of range.
    const char* bad[][2] = {
        {"20230229", "yyyyMMdd"},       // no such day
        {"2024-3-05", "yyyy-MM-dd"},    // MM wants two digits
        {"2024-03-05 ", "yyyy-MM-dd"},  // text left over
        {"2024-03", "yyyy-MM-dd"},      // text missing
        {"24:00:00", "HH:mm:ss"},
        {"2024/03/05", "yyyy-MM-dd"},
        {"2024-Mar-05", "yyyy-MMM-dd"},  // names are not parsed
        {"", "yyyy"},
    };
    for (const auto& b : bad) EXPECT_FALSE(DateTime::ParseExact(b[0], b[1]).has_value()) << b[0];
}

TEST(DateTime, UnixMilliseconds) {
    const DateTime moon = DateTime::FromUnixMs(-14182940000);
    EXPECT_EQ(moon.ToString("yyyy-MM-dd HH:mm:ss"), "1969-07-20 20:17:40");
    EXPECT_EQ(moon.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(moon.ToUnixMs(), -14182940000);
    // One millisecond before the epoch belongs to the previous day, so the division into days has
    // to round down, not towards zero.
    const DateTime justBefore = DateTime::FromUnixMs(-1, DateTimeKind::Local);
    EXPECT_EQ(justBefore, DateTime(1969, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(justBefore.Kind(), DateTimeKind::Local);
    EXPECT_EQ(justBefore.ToUnixMs(), -1);
    // 9999 ticks are one short of a full millisecond.
    EXPECT_EQ(DateTime(1970, 1, 1).AddTicks(9999).ToUnixMs(), 0);  // whole milliseconds, rounded down

    // Has to exist before the two calls below to catch their warnings. Both values are far outside
    // the calendar, and each is clamped to its nearer end with one warning.
    testing_support::LogCapture log;
    EXPECT_EQ(DateTime::FromUnixMs(std::numeric_limits<std::int64_t>::max()).Year(), 9999);
    EXPECT_EQ(DateTime::FromUnixMs(std::numeric_limits<std::int64_t>::min()), DateTime::MinValue());
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

// Fixes the clock and the local zone, so that results do not depend on when or where the tests
// run. Both are shared by the whole process, so TearDown has to undo them.
class DateTimeClock : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::SetForTests([] { return std::int64_t{1710102600000}; });  // 2024-03-10 20:30 UTC
        TimeZone::SetLocalForTests(TimeZone::Fixed(8 * 60));
    }
    void TearDown() override {
        Clock::Reset();
        TimeZone::ResetLocalForTests();
    }
};

TEST_F(DateTimeClock, NowReadsTheClockAndTheLocalZone) {
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 10, 20, 30, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // 20:30 plus 8 hours is 04:30 on the next day, which is why Today below gives the 11th while
    // UTC is still on the 10th.
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 11, 4, 30, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 11));
    EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Now().ToUniversalTime(), DateTime::UtcNow());
    EXPECT_EQ(DateTime::Now().ToUniversalTime().Kind(), DateTimeKind::Utc);
}

TEST_F(DateTimeClock, FixedZoneConversions) {
    const TimeZone plus8 = TimeZone::Local();
    // Crosses the epoch, from a time before it to one after.
    EXPECT_EQ(plus8.ToLocal(DateTime(1969, 12, 31, 20, 0, 0)), DateTime(1970, 1, 1, 4, 0, 0));
    const DateTime utc(2023, 12, 31, 20, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(plus8.UtcOffsetAt(utc).TotalHours(), 8.0);
    EXPECT_EQ(plus8.ToLocal(utc), DateTime(2024, 1, 1, 4, 0, 0));
    EXPECT_EQ(plus8.ToUtc(DateTime(2024, 1, 1, 4, 0, 0, DateTimeKind::Local)), utc);
    EXPECT_EQ(utc.ToLocalTime(), DateTime(2024, 1, 1, 4, 0, 0));
    EXPECT_EQ(utc.ToLocalTime().ToLocalTime(), DateTime(2024, 1, 1, 4, 0, 0));  // already local
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    // Unspecified reads as UTC going to local, as local going to UTC.
    EXPECT_EQ(DateTime(2024, 1, 1).ToLocalTime(), DateTime(2024, 1, 1, 8, 0, 0));
    EXPECT_EQ(DateTime(2024, 1, 1).ToUniversalTime(), DateTime(2023, 12, 31, 16, 0, 0));
    // Offsets are in minutes and may be negative: -330 is five and a half hours behind UTC.
    EXPECT_EQ(TimeZone::Fixed(-330).ToLocal(DateTime(2024, 1, 1, DateTimeKind::Utc)),
              DateTime(2023, 12, 31, 18, 30, 0));
    EXPECT_EQ(plus8.ToLocal(DateTime::MaxValue()), DateTime::MaxValue());  // clamped at the calendar's end
    EXPECT_EQ(plus8.ToUtc(DateTime::MinValue()), DateTime::MinValue());
}

// Runs the C library's own zone through both yearly switches. It uses EXPECT throughout, which
// does not leave the test on a failure, so the restoring code at the end is still reached.
TEST(TimeZoneSystem, FollowsTheProcessZoneAcrossDaylightSaving) {
    const char* old = std::getenv("TZ");
    // Copied, because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string previous = old ? old : "";
    // Five hours behind UTC, with summer time from the second Sunday in March to the first Sunday
    // in November. In this notation a positive number means west of UTC.
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    // Makes the C library read the variable again.
    tzset();
    const TimeZone zone = TimeZone::System();
    EXPECT_EQ(zone.UtcOffsetAt(DateTime(2024, 1, 15, 12, 0, 0)).TotalHours(), -5.0);
    EXPECT_EQ(zone.UtcOffsetAt(DateTime(2024, 7, 15, 12, 0, 0)).TotalHours(), -4.0);
    // The switch is at 07:00 UTC on 2024-03-10.
    EXPECT_EQ(zone.ToUtc(DateTime(2024, 3, 10, 1, 30, 0)), DateTime(2024, 3, 10, 6, 30, 0));
    // Two hours later on the wall clock but only one in UTC, as the hour from 02:00 to 03:00 is
    // skipped that night.
    EXPECT_EQ(zone.ToUtc(DateTime(2024, 3, 10, 3, 30, 0)), DateTime(2024, 3, 10, 7, 30, 0));
    // 01:30 comes twice on this night. At 06:30 UTC the clocks have already gone back, so this is
    // the second one, 5 hours behind.
    EXPECT_EQ(zone.ToLocal(DateTime(2024, 11, 3, 6, 30, 0)), DateTime(2024, 11, 3, 1, 30, 0));
    // An unset variable is not the same as an empty one, so the two are restored differently.
    if (old) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
}  // namespace engine::testing
