#pragma once
// The wall clock every date and time reads, so tests can set it.
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static std::int64_t UtcUnixMs();
    static void SetForTests(std::function<std::int64_t()> utcUnixMs);
    // Back to the system clock.
    static void Reset();
};

}  // namespace engine
