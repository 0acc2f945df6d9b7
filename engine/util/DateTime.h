#pragma once
// A calendar date and time in 100 ns ticks since 0001-01-01 00:00, as .NET's DateTime.
// The kind is a label: comparisons and differences use ticks only. Now, UtcNow and Today
// read Clock and TimeZone::Local, never the wall clock directly.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/util/Clock.h"
#include "engine/util/TimeSpan.h"
#include "engine/util/TimeZone.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3155378975999999999;       // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621355968000000000;  // 1970-01-01

    // 0001-01-01 00:00, Unspecified.
    constexpr DateTime() = default;
    // Constructors throw std::out_of_range for ticks or components outside the calendar.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UtcNow();
    static DateTime Now();
    // Local midnight of Now.
    static DateTime Today();

    // Milliseconds since 1970-01-01 00:00 with the given kind. A value outside the calendar
    // (a corrupt stored time) is clamped to it with a warning.
    static DateTime FromUnixMs(std::int64_t ms, DateTimeKind kind = DateTimeKind::Utc);

    // Custom formats of numeric fields only: yyyy yy y, MM M, dd d, HH H, mm m, ss s, f..fffffff,
    // quoted or escaped literals. The whole text must match and be a real date.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format,
                                              DateTimeKind kind = DateTimeKind::Unspecified);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Add* throw std::out_of_range when the result leaves the calendar. Fractional values
    // are rounded to whole milliseconds, half away from zero.
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;

    // Utc and Unspecified values are read as UTC; Local values come back unchanged.
    DateTime ToLocalTime() const;
    // Local and Unspecified values are read as local; Utc values come back unchanged.
    DateTime ToUniversalTime() const;
    // Milliseconds since 1970-01-01 00:00, reading the ticks as UTC whatever the kind (the
    // mirror of FromUnixMs); convert local times with ToUniversalTime first.
    std::int64_t ToUnixMs() const;

    // "MM/dd/yyyy HH:mm:ss"
    std::string ToString() const;
    // Custom patterns (yyyy MM MMM MMMM dd ddd dddd HH hh mm ss f..fffffff F..FFFFFFF tt,
    // quotes, backslash) or one-letter standard ones (d D f F g G M s t T y), invariant culture.
    std::string ToString(std::string_view format) const;

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend DateTime operator+(const DateTime& a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(const DateTime& a, TimeSpan b);

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
