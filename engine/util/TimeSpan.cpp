/*
 * Holds the range-checked ways to build a span, and its text form. Both component constructors and
 * the From functions first reduce their input to whole milliseconds, check that against a common
 * limit, and only then scale to ticks. ToString goes the other way, splitting the tick count into
 * days, clock fields and a fraction.
 */
#include "engine/util/TimeSpan.h"

#include <cmath>
#include <stdexcept>

#include "engine/util/Format.h"

namespace engine {
namespace {

// The largest count whose ticks still fit in 64 bits. At about 9.2e14 it is below 2^53, so its
// conversion to double is exact.
constexpr std::int64_t MAX_MILLISECONDS = INT64_MAX / TimeSpan::TicksPerMillisecond;

TimeSpan Interval(double value, double scale) {
    if (std::isnan(value)) throw std::out_of_range("TimeSpan: value is NaN");
    // The cast below truncates toward zero, so adding half with the value's sign rounds: 2.5
    // becomes 3 and -2.5 becomes -3.
    const double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // Must run before the cast, since converting an out-of-range double to an integer is
    // undefined. Infinities are caught here as well.
    if (millis > static_cast<double>(MAX_MILLISECONDS) || millis < -static_cast<double>(MAX_MILLISECONDS)) {
        throw std::out_of_range("TimeSpan: value too large");
    }
    return TimeSpan(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

std::int64_t CheckedTicks(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                          std::int64_t milliseconds) {
    // Milliseconds stay far inside int64 for int components, so only the final scaling can overflow.
    const std::int64_t total = (((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
    if (total > MAX_MILLISECONDS || total < -MAX_MILLISECONDS) throw std::out_of_range("TimeSpan: too long");
    return total * TimeSpan::TicksPerMillisecond;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : ticks_(CheckedTicks(0, hours, minutes, seconds, 0)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(CheckedTicks(days, hours, minutes, seconds, milliseconds)) {}

TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, 1); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, 1000); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, 60000); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, 3600000); }
TimeSpan TimeSpan::FromDays(double value) { return Interval(value, 86400000); }

std::string TimeSpan::ToString() const {
    // Magnitude in unsigned so the most negative span prints too.
    const std::uint64_t magnitude =
        ticks_ < 0 ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
    const std::uint64_t days = magnitude / TicksPerDay;
    const std::uint64_t rest = magnitude % TicksPerDay;
    std::string text = ticks_ < 0 ? "-" : "";
    if (days != 0) text += Format("{0}.", days);
    // The hours need no modulo because rest is under one day. A span of 90061.5 seconds prints as
    // 1.01:01:01.5000000.
    text += Format("{0:D2}:{1:D2}:{2:D2}", rest / TicksPerHour, rest / TicksPerMinute % 60, rest / TicksPerSecond % 60);
    if (rest % TicksPerSecond != 0) text += Format(".{0:D7}", rest % TicksPerSecond);
    return text;
}

}  // namespace engine
