/*
 * Gives UTC time in milliseconds since the Unix epoch, from the system clock or from a replacement
 * source shared under a mutex.
 */
#include "engine/util/Clock.h"

#include <chrono>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::function<std::int64_t()> source;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

std::int64_t Clock::UtcUnixMs() {
    std::function<std::int64_t()> source;
    {
        // The source is copied under the lock and called after it is released, so it may itself
        // use the clock without deadlock.
        std::lock_guard lock(Shared().mutex);
        source = Shared().source;
    }
    if (source) return source();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void Clock::SetForTests(std::function<std::int64_t()> utcUnixMs) {
    std::lock_guard lock(Shared().mutex);
    Shared().source = std::move(utcUnixMs);
}

void Clock::Reset() { SetForTests(nullptr); }

}  // namespace engine
