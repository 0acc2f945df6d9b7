#pragma once
// The local time zone: the process zone by default, a fixed offset in tests.
#include "engine/util/TimeSpan.h"

namespace engine {

class DateTime;

class TimeZone {
public:
    static TimeZone Fixed(int offsetMinutes);
    // The process zone (TZ), daylight saving included.
    static TimeZone System();

    // The zone DateTime::Now, ToLocalTime and ToUniversalTime use.
    static TimeZone Local();
    static void SetLocalForTests(TimeZone zone);
    static void ResetLocalForTests();

    TimeSpan UtcOffsetAt(const DateTime& utc) const;
    // Results are clamped to the DateTime range and carry kind Local / Utc.
    DateTime ToLocal(const DateTime& utc) const;
    DateTime ToUtc(const DateTime& local) const;

private:
    TimeZone(bool system, int offsetMinutes) : system_(system), offsetMinutes_(offsetMinutes) {}

    bool system_ = true;
    int offsetMinutes_ = 0;
};

}  // namespace engine
