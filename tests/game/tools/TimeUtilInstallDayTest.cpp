/*
 * Checks the day number and the date that are derived from the stored first opening. The fixture
 * fixes the zone at UTC+8, replaces the clock with a member variable and stores the install
 * instant; the test then moves the variable forward and asks again. All three must be in place
 * before the first query, since the results depend on them.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Clock.h"
#include "engine/util/TimeZone.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/tools/TimeUtil.h"
#include "tests/support/PhoneTest.h"

namespace time_util_install_day_test {

using Tallmoor::TimeUtil;

class TimeUtilInstallDayTest : public testing_support::PhoneTest {
protected:
    // 2025-08-26 10:00 at UTC+8.
    static constexpr std::int64_t INSTALL_MS = 1756173600000;
    static constexpr std::int64_t HOUR_MS = 3600 * 1000;

    void SetUp() override {
        PhoneTest::SetUp();
        engine::TimeZone::SetLocalForTests(engine::TimeZone::Fixed(8 * 60));
        engine::Clock::SetForTests([this] { return nowMs; });
        engine::PlayerPrefs::DeleteAll();
        // Stored after DeleteAll, which would otherwise wipe it.
        Tallmoor::PlayerPrefs::FIRST_OPEN_DAY->Value(INSTALL_MS);
    }
    void TearDown() override {
        PhoneTest::TearDown();
        // The clock function reads a member of this fixture, so it must be removed before the
        // fixture is destroyed.
        engine::Clock::Reset();
        engine::TimeZone::ResetLocalForTests();
    }

    std::int64_t nowMs = INSTALL_MS;
};

TEST_F(TimeUtilInstallDayTest, DayNumberCountsFromTheInstallInstantToTodaysMidnight) {
    struct Case {
        std::int64_t hoursAfterInstall;
        std::int32_t day;
    };
    // Midnight of D+1 is 14 hours after the install, of D+2 38 hours, of D+3 62 hours.
    for (const Case c :
         {Case{0, 1}, Case{13, 1}, Case{14, 1}, Case{37, 1}, Case{38, 2}, Case{62, 3}, Case{24 * 30, 30}}) {
        SCOPED_TRACE(c.hoursAfterInstall);
        nowMs = INSTALL_MS + c.hoursAfterInstall * HOUR_MS;
        EXPECT_EQ(TimeUtil::GetDay(), c.day);
        // The date is that of the install and does not move with the clock.
        EXPECT_EQ(TimeUtil::GetDate(), "20250826");
    }
}

}  // namespace time_util_install_day_test
