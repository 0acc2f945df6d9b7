/*
 * Represents an interval as a single signed tick count, from which every component, total,
 * comparison and sum is computed. Spans are small values that can be copied freely, and many
 * operations work in constant expressions. Construction from components or floating-point units
 * has millisecond resolution, while the tick constructor and FromTicks keep the full resolution.
 */
#pragma once
// A signed interval in 100 ns ticks, as .NET's TimeSpan.
#include <compare>
#include <cstdint>
#include <string>

namespace engine {

class TimeSpan {
public:
    // Each constant builds on the one above. They are 64-bit because a day is 864,000,000,000
    // ticks, too many for 32 bits.
    static constexpr std::int64_t TicksPerMillisecond = 10000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    // Explicit, so that a bare integer, whose unit would be unclear, does not silently turn into a
    // span.
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // Throw std::out_of_range past the 64-bit tick range.
    TimeSpan(int hours, int minutes, int seconds);
    // The argument count decides the meaning of the first number: with three it is hours, with
    // four or five it is days.
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to whole milliseconds, half away from zero; throw std::out_of_range when the
    // value is NaN or too large.
    static TimeSpan FromMilliseconds(double value);
    // Input finer than a millisecond is lost to the rounding: FromSeconds(0.0004) is a zero span.
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components truncate toward zero and carry the span's sign.
    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    // Whole units are counted first, then the part belonging to the next larger unit is dropped.
    // Minus 90 minutes gives Hours() -1 and Minutes() -30.
    int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    // The totals express the entire span in one unit, fraction included: minus 90 minutes is -1.5
    // total hours.
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }

    // "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks_ + other.ticks_); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks_ - other.ticks_); }
    TimeSpan& operator+=(TimeSpan other) {
        ticks_ += other.ticks_;
        return *this;
    }
    TimeSpan& operator-=(TimeSpan other) {
        ticks_ -= other.ticks_;
        return *this;
    }
    // Defaulting this also supplies ==, so spans order and compare by ticks alone: 60 seconds
    // equals one minute.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    // The only state. Zero by default, so a default-constructed span is empty and prints as
    // 00:00:00.
    std::int64_t ticks_ = 0;
};

}  // namespace engine
