#pragma once
// Time stamps: signed milliseconds from the program's clock origin, the Unix epoch read
// on the device's local wall clock.
#include <cstdint>
#include <string>

#include "engine/util/DateTime.h"
#include "engine/core/Engine.h"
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
};

}  // namespace Tallmoor
