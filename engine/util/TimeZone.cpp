/*
 * Converts between UTC and local time, with the offset taken either from a fixed number of minutes
 * or from the C library's zone rules. ToLocal and ToUtc both ask UtcOffsetAt, which expects a UTC
 * instant, and keep their results inside the DateTime range. The zone in use for the process sits
 * behind one mutex in Shared.
 */
#include "engine/util/TimeZone.h"

#include <ctime>
#include <mutex>

#include "engine/util/DateTime.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    TimeZone zone = TimeZone::System();
};

State& Shared() {
    static State state;
    return state;
}

std::int64_t ClampTicks(std::int64_t ticks) {
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

// Rounds down where plain division rounds toward zero, so an instant before 1970 falls in the
// second that contains it: FloorDiv(-7, 2) takes -3 from the division and returns -4.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

TimeZone TimeZone::Fixed(int offsetMinutes) { return TimeZone(false, offsetMinutes); }

TimeZone TimeZone::System() { return TimeZone(true, 0); }

TimeZone TimeZone::Local() {
    std::lock_guard lock(Shared().mutex);
    return Shared().zone;
}

void TimeZone::SetLocalForTests(TimeZone zone) {
    std::lock_guard lock(Shared().mutex);
    Shared().zone = zone;
}

// Takes no lock itself: SetLocalForTests locks the same mutex, which is not recursive.
void TimeZone::ResetLocalForTests() { SetLocalForTests(System()); }

TimeSpan TimeZone::UtcOffsetAt(const DateTime& utc) const {
    if (!system_) return TimeSpan(static_cast<std::int64_t>(offsetMinutes_) * TimeSpan::TicksPerMinute);
    const std::time_t seconds =
        static_cast<std::time_t>(FloorDiv(utc.Ticks() - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond));
    std::tm local{};
    // An instant the C library cannot convert counts as offset zero.
    if (localtime_r(&seconds, &local) == nullptr) return TimeSpan();
    // Reading the local fields back as if they were UTC leaves the offset as the difference: 14:00
    // local for 12:00 UTC gives 7200 seconds.
    return TimeSpan(static_cast<std::int64_t>(timegm(&local) - seconds) * TimeSpan::TicksPerSecond);
}

DateTime TimeZone::ToLocal(const DateTime& utc) const {
    return DateTime(ClampTicks(utc.Ticks() + UtcOffsetAt(utc).Ticks()), DateTimeKind::Local);
}

DateTime TimeZone::ToUtc(const DateTime& local) const {
    // The offset belongs to the UTC instant we are looking for: guess it from the local
    // time read as UTC, then correct once (enough across a daylight-saving change).
    const std::int64_t ticks = local.Ticks();
    const std::int64_t guess = ClampTicks(ticks - UtcOffsetAt(DateTime(ticks, DateTimeKind::Utc)).Ticks());
    const std::int64_t offset = UtcOffsetAt(DateTime(guess, DateTimeKind::Utc)).Ticks();
    return DateTime(ClampTicks(ticks - offset), DateTimeKind::Utc);
}

}  // namespace engine
