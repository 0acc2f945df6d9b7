/*
 * Turns tick counts into calendar fields and back, and shifts, formats and parses dates. Component
 * constructors go through TicksFrom, which rejects impossible dates and times, and the tick
 * constructor checks its range, so the readers can rely on ticks lying between MinTicks and
 * MaxTicks. Year, month and day are not stored: CivilFromTicks works them out again on each call.
 * Moving a date ends in AddTicks, where the result is held to the calendar. ToString and
 * ParseExact both walk a format string run by run, but ToString falls back to a default pattern
 * where ParseExact gives up with nullopt.
 */
#include "engine/util/DateTime.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/util/Format.h"

namespace engine {
namespace {

// Entry m - 1 is the number of days before month m. The thirteenth entry, the year's length, lets
// DaysInMonth subtract neighbours for December and ends the month search in CivilFromTicks.
constexpr std::array<int, 13> DAYS_BEFORE_MONTH = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> DAYS_BEFORE_MONTH_LEAP = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr const char* MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* DAY_NAMES[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The epoch is a whole number of milliseconds, so this bound is exact. The upper one is truncated
// and stands for 23:59:59.999 on the last day.
constexpr std::int64_t MIN_UNIX_MS = -DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
constexpr std::int64_t MAX_UNIX_MS = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
// Whole milliseconds an Add may move by: the calendar's length.
constexpr std::int64_t MAX_ADD_MILLIS = (DateTime::MaxTicks + 1) / TimeSpan::TicksPerMillisecond;

struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear;
};

// Days from 0001-01-01, which is day 0. The y full years before this one each give 365 days plus
// their leap days: for 1970-01-01, 718685 + 492 - 19 + 4 = 719162. Arguments must already be
// valid, since month indexes the table.
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = year - 1;
    const auto& before = DateTime::IsLeapYear(year) ? DAYS_BEFORE_MONTH_LEAP : DAYS_BEFORE_MONTH;
    return y * 365 + y / 4 - y / 100 + y / 400 + before[static_cast<size_t>(month - 1)] + day - 1;
}

Civil CivilFromTicks(std::int64_t ticks) {
    // Days split into 400-, 100-, 4- and 1-year cycles of the Gregorian calendar.
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / 146097;
    n -= y400 * 146097;
    std::int64_t y100 = n / 36524;
    // The last day of a 400-year cycle is one more than four centuries of 36524 days hold. For
    // 0400-12-31 n is 146096 and the division gives 4, which would start year 401; holding it at 3
    // leaves day 366 of year 400.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    const std::int64_t y4 = n / 1461;
    n -= y4 * 1461;
    std::int64_t y1 = n / 365;
    // Same correction for the last day of a leap year that closes a 4-year cycle: 1460 / 365 is 4,
    // but the day belongs to the fourth year, index 3.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    Civil c{};
    c.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    c.dayOfYear = static_cast<int>(n) + 1;
    const auto& before = DateTime::IsLeapYear(c.year) ? DAYS_BEFORE_MONTH_LEAP : DAYS_BEFORE_MONTH;
    // n is now the zero-based day of the year. In a common year n = 59 passes 31 and 59 but not
    // 90, so the month is 3 and the day is 59 - 59 + 1 = 1.
    int month = 1;
    while (n >= before[static_cast<size_t>(month)]) ++month;
    c.month = month;
    c.day = static_cast<int>(n) - before[static_cast<size_t>(month - 1)] + 1;
    return c;
}

std::int64_t TicksFrom(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // The order matters: month is tested before DaysInMonth is called, so a bad month reports the
    // same error as any other bad date.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) {
        throw std::out_of_range("DateTime: no such date");
    }
    // Second 60 is refused, so leap seconds cannot be represented.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw std::out_of_range("DateTime: no such time");
    }
    return DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
           minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

size_t RunLength(std::string_view format, size_t at) {
    size_t end = at;
    while (end < format.size() && format[end] == format[at]) ++end;
    return end - at;
}

// Pads with zeros on the left but never cuts, so 2024 with three digits stays 2024. The padding
// would land before a minus sign; the callers pass no negative values.
void AppendNumber(std::string& out, std::int64_t value, size_t minDigits) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    const size_t len = static_cast<size_t>(r.ptr - buf);
    if (len < minDigits) out.append(minDigits - len, '0');
    out.append(buf, r.ptr);
}

// Standard one-letter patterns of the invariant culture.
std::string_view ExpandStandard(char letter) {
    // An empty result means the letter is unknown, which ToString tests for. Upper and lower case
    // differ except for M and Y.
    switch (letter) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'M':
        case 'm': return "MMMM dd";
        case 'Y':
        case 'y': return "yyyy MMMM";
        default: return {};
    }
}

// Takes digits greedily up to maxDigits and fails if fewer than minDigits were there. pos has
// moved even on failure, so a caller must give up rather than retry. Callers ask for at most seven
// digits, which keeps value within an int.
bool ReadDigits(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits, int& value) {
    size_t count = 0;
    value = 0;
    while (count < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count >= minDigits;
}

DateTime AddScaled(const DateTime& time, double value, double scale) {
    // NaN compares false with everything, so it would slip through the range test below and reach
    // the integer cast.
    if (std::isnan(value)) throw std::out_of_range("DateTime: value is NaN");
    // Adding half a millisecond away from zero and then truncating in the cast rounds the value:
    // 2.5 ms becomes 3 and -2.5 ms becomes -3.
    const double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // Must come before the cast, because converting a double that does not fit in an int64 is
    // undefined. Infinities are caught here too, and the multiplication by ticks cannot overflow
    // afterwards.
    if (millis <= -static_cast<double>(MAX_ADD_MILLIS) || millis >= static_cast<double>(MAX_ADD_MILLIS)) {
        throw std::out_of_range("DateTime: value out of range");
    }
    return time.AddTicks(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

}  // namespace

// Establishes the range that the rest of the class depends on: the divisions and remainders
// elsewhere assume that ticks are not negative.
DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < MinTicks || ticks > MaxTicks) throw std::out_of_range("DateTime: ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(TicksFrom(year, month, day, 0, 0, 0, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(TicksFrom(year, month, day, hour, minute, second, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks_(TicksFrom(year, month, day, hour, minute, second, millisecond)), kind_(kind) {}

// A clock reading outside the calendar is clamped by FromUnixMs, so asking for the time does not
// throw because of it.
DateTime DateTime::UtcNow() { return FromUnixMs(Clock::UtcUnixMs(), DateTimeKind::Utc); }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

DateTime DateTime::FromUnixMs(std::int64_t ms, DateTimeKind kind) {
    // Clamping before the multiplication below also keeps a huge ms from overflowing the tick
    // count.
    if (ms < MIN_UNIX_MS || ms > MAX_UNIX_MS) {
        Log::Warning(Format("DateTime: unix time {0} ms is outside the calendar; clamped", ms));
        ms = ms < MIN_UNIX_MS ? MIN_UNIX_MS : MAX_UNIX_MS;
    }
    return DateTime(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, kind);
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Only the month is checked; the year just selects the table. February 2024 gives 60 - 31 = 29.
int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range("DateTime: no such month");
    const auto& before = IsLeapYear(year) ? DAYS_BEFORE_MONTH_LEAP : DAYS_BEFORE_MONTH;
    return before[static_cast<size_t>(month)] - before[static_cast<size_t>(month - 1)];
}

int DateTime::Year() const { return CivilFromTicks(ticks_).year; }
int DateTime::Month() const { return CivilFromTicks(ticks_).month; }
int DateTime::Day() const { return CivilFromTicks(ticks_).day; }
int DateTime::DayOfYear() const { return CivilFromTicks(ticks_).dayOfYear; }

// Day 0 plus one is 1, Monday in an enum that starts at Sunday. For 1970-01-01, (719162 + 1) % 7
// is 4, Thursday. The return type is qualified because the method hides the enum's name inside the
// class.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares against the room left on each side instead of adding first, so no argument, however
    // large, can overflow the sum.
    if (ticks > MaxTicks - ticks_ || ticks < MinTicks - ticks_)
        throw std::out_of_range("DateTime: result out of range");
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddMilliseconds(double value) const { return AddScaled(*this, value, 1); }
DateTime DateTime::AddSeconds(double value) const { return AddScaled(*this, value, 1000); }
DateTime DateTime::AddMinutes(double value) const { return AddScaled(*this, value, 60000); }
DateTime DateTime::AddHours(double value) const { return AddScaled(*this, value, 3600000); }
DateTime DateTime::AddDays(double value) const { return AddScaled(*this, value, 86400000); }

DateTime operator-(const DateTime& a, TimeSpan b) {
    // Negating the smallest int64 would overflow. A span below -MaxTicks would push any date past
    // the end anyway, so refusing it loses no valid result.
    if (b.Ticks() < -DateTime::MaxTicks) throw std::out_of_range("DateTime: result out of range");
    return a.AddTicks(-b.Ticks());
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return TimeZone::Local().ToLocal(*this);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return TimeZone::Local().ToUtc(*this);
}

// Dividing the non-negative ticks before moving to the epoch rounds toward the past on both sides
// of 1970. One tick before the epoch gives -1, where dividing the difference would give 0.
std::int64_t DateTime::ToUnixMs() const { return ticks_ / TimeSpan::TicksPerMillisecond + MIN_UNIX_MS; }

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) format = "G";
    // A single character is always looked up as a standard pattern. To use one custom specifier
    // alone, write it with a percent sign, as in "%d".
    if (format.size() == 1) {
        const std::string_view pattern = ExpandStandard(format[0]);
        if (pattern.empty()) {
            Log::Warning("DateTime: unknown standard format \"" + std::string(format) + "\"");
            format = ExpandStandard('G');
        } else {
            format = pattern;
        }
    }
    const Civil c = CivilFromTicks(ticks_);
    // Ticks within the current second, 0 to 9999999, which is seven decimal digits.
    const std::int64_t fraction = ticks_ % TimeSpan::TicksPerSecond;
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        size_t len = RunLength(format, i);
        switch (ch) {
            case 'y':
                if (len <= 2) {
                    // For 2005, "y" writes 5 and "yy" writes 05. Longer runs write the whole year,
                    // padded to the run's length.
                    AppendNumber(out, c.year % 100, len);
                } else {
                    AppendNumber(out, c.year, len);
                }
                break;
            case 'M':
                if (len <= 2) {
                    AppendNumber(out, c.month, len);
                } else {
                    const std::string_view name = MONTH_NAMES[c.month - 1];
                    out += len == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'd':
                if (len <= 2) {
                    AppendNumber(out, c.day, len);
                } else {
                    const std::string_view name = DAY_NAMES[static_cast<int>(DayOfWeek())];
                    out += len == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'H': AppendNumber(out, Hour(), std::min<size_t>(len, 2)); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': AppendNumber(out, Hour() % 12 == 0 ? 12 : Hour() % 12, std::min<size_t>(len, 2)); break;
            case 'm': AppendNumber(out, Minute(), std::min<size_t>(len, 2)); break;
            case 's': AppendNumber(out, Second(), std::min<size_t>(len, 2)); break;
            case 'f':
            case 'F': {
                // Only seven digits exist, so longer runs print seven. Lower digits are cut off,
                // not rounded: 50000 ticks under "fff" are divided by 10000 and padded to "005".
                len = std::min<size_t>(len, 7);
                std::int64_t divisor = 1;
                for (size_t k = len; k < 7; ++k) divisor *= 10;
                std::string digits;
                AppendNumber(digits, fraction / divisor, len);
                if (ch == 'F') {
                    // F drops trailing zeros, and the separator before an empty fraction.
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                // len was capped for printing; the full run is measured again so that the surplus
                // letters are skipped and not printed as a second fraction.
                len = RunLength(format, i);
                break;
            }
            case 't': out += Hour() < 12 ? (len == 1 ? "A" : "AM") : (len == 1 ? "P" : "PM"); break;
            case '\'':
            case '"': {
                size_t end = i + 1;
                while (end < format.size() && format[end] != ch) out += format[end++];
                // Steps over both quotes. With no closing quote the literal runs to the end of the
                // format, and the minimum keeps i from passing it.
                len = std::min(end + 1, format.size()) - i;
                break;
            }
            case '\\':
                if (i + 1 < format.size()) out += format[i + 1];
                len = std::min<size_t>(2, format.size() - i);
                break;
            case '%':
                len = 1;  // "%d": a lone specifier
                break;
            // Separators and letters without a meaning are copied as they stand, whereas
            // ParseExact refuses unknown letters.
            default:
                out += ch;
                len = 1;
                break;
        }
        i += len;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeKind kind) {
    // Fields the format does not mention keep these values, so "HH:mm" yields a time on
    // 0001-01-01. A field given twice keeps its last value.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fractionTicks = 0;
    size_t pos = 0;
    size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        size_t len = RunLength(format, i);
        int value = 0;
        switch (ch) {
            case 'y':
                if (len <= 2) {
                    if (!ReadDigits(text, pos, len, 2, value)) return std::nullopt;
                    year = value + (value <= 49 ? 2000 : 1900);  // the usual two-digit year window
                } else {
                    // Exactly as many digits as letters are read. Five are accepted, but the range
                    // test at the end only lets them through with a leading zero.
                    if (len > 5 || !ReadDigits(text, pos, len, len, value)) return std::nullopt;
                    year = value;
                }
                break;
            case 'M':
            case 'd':
            case 'H':
            case 'm':
            case 's': {
                if (len > 2) return std::nullopt;
                // One letter accepts one or two digits and prefers two. Thus "Hmm" fails on "930":
                // H takes 93 and leaves a single digit for mm.
                if (!ReadDigits(text, pos, len, 2, value)) return std::nullopt;
                int& field = ch == 'M' ? month : ch == 'd' ? day : ch == 'H' ? hour : ch == 'm' ? minute : second;
                field = value;
                break;
            }
            case 'f': {
                if (len > 7) return std::nullopt;
                if (!ReadDigits(text, pos, len, len, value)) return std::nullopt;
                fractionTicks = value;
                // Scales the digits to ticks: "25" under "ff" becomes 2500000, a quarter of a
                // second.
                for (size_t k = len; k < 7; ++k) fractionTicks *= 10;
                break;
            }
            case '\'':
            case '"': {
                size_t end = i + 1;
                while (end < format.size() && format[end] != ch) {
                    if (pos >= text.size() || text[pos] != format[end]) return std::nullopt;
                    ++pos;
                    ++end;
                }
                len = std::min(end + 1, format.size()) - i;
                break;
            }
            case '\\':
                if (i + 1 < format.size()) {
                    if (pos >= text.size() || text[pos] != format[i + 1]) return std::nullopt;
                    ++pos;
                }
                len = std::min<size_t>(2, format.size() - i);
                break;
            default:
                if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return std::nullopt;  // unsupported field
                if (pos >= text.size() || text[pos] != ch) return std::nullopt;
                ++pos;
                len = 1;
                break;
        }
        i += len;
    }
    if (pos != text.size()) return std::nullopt;
    // Tested here so that bad text gives nullopt instead of an exception from TicksFrom or
    // DaysInMonth. Negative hours need no test, since ReadDigits accepts no sign.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    // The fraction is added separately because TicksFrom resolves only milliseconds. It is below
    // one second, so even the last second of 9999 stays within MaxTicks.
    return DateTime(TicksFrom(year, month, day, hour, minute, second, 0) + fractionTicks, kind);
}

}  // namespace engine
