#pragma once
// The program's clock and play-time tracker. Time stamps: signed milliseconds from the
// program's clock origin, the Unix epoch read on the device's local wall clock. The
// component answers the install date and day, keeps the player's online stretches as
// stamp pairs closed at each pause, and once a minute of game time reports the
// retention milestones of the last 48 hours to Adjust.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "engine/util/DateTime.h"
#include "game/tools/MonoSingle.h"

namespace Tallmoor {

class TimeUtil : public MonoSingle<TimeUtil> {
    ENGINE_OBJECT(TimeUtil, MonoSingle<TimeUtil>)
public:
    // 1970-01-01 00:00 UTC in the local zone, as a local wall-clock reading; taken
    // when first used (and again after a fresh world).
    static engine::DateTime ORIGIN();
    // The wall-clock difference dateTime - ORIGIN in milliseconds, truncated toward
    // zero; the kind of dateTime is ignored.
    static std::int64_t ToUnixTime(const engine::DateTime& dateTime);
    // ORIGIN plus `stamp` milliseconds; a stamp past the calendar is clamped to it.
    static engine::DateTime ToDateTime(std::int64_t stamp);

    // The install instant (PlayerPrefs::FIRST_OPEN_DAY) as "yyyyMMdd".
    static std::string GetDate();
    // Whole days from the install instant to today's local midnight, truncated toward
    // zero, plus 1: 1 on the install day and the day after, n on the n-th day after it
    // from n = 2 on.
    static std::int32_t GetDay();

    // Retention thresholds in minutes; the marker of each is stored once it is reported.
    static constexpr std::int32_t RETAIN_1_DAY = 1440;
    static constexpr std::int32_t RETAIN_3_DAY = 4320;
    // A stored marker that ends the retention routine.
    static constexpr std::int32_t RETAIN_STOP = 30;
    static constexpr std::int64_t RETAIN_WINDOW_MS = 48LL * 3600 * 1000;

    // The local time the current online stretch began.
    engine::DateTime startTime = engine::DateTime::Now();

    // Closes the current online stretch into PlayerPrefs::TRACK_ONLINE_TIME_LIST, starts
    // the next one now and saves the list.
    void RecordOnlineTime();
    // Adds up the online time of the last 48 hours, drops the stretches that ended before
    // them, and reports each threshold reached for the first time.
    void TrackRetainTime();

protected:
    // Starts the retention routine, whose first step reads the stored markers at once.
    void Initialization() override;
    // A pause closes the online stretch; a resume starts the next one.
    void OnApplicationPause(bool paused) override;

private:
    // Every 60 s of game time until the markers hold RETAIN_STOP.
    engine::Routine RetainCheck();
    void CheckThreshold(std::int32_t minutesThreshold, double minutes);
};

}  // namespace Tallmoor
