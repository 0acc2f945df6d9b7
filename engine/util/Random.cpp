/*
 * Forwards each call to one process-wide RandomSource while holding its mutex, so concurrent
 * callers cannot corrupt the stream. The source starts randomly seeded on first use, and InitState
 * restarts it for everyone sharing it.
 */
#include "engine/util/Random.h"

#include <mutex>

namespace engine {
namespace {

struct Shared {
    std::mutex mutex;
    RandomSource source;
};

Shared& State() {
    static Shared shared;
    return shared;
}

}  // namespace

void Random::InitState(int seed) {
    std::lock_guard lock(State().mutex);
    State().source.InitState(seed);
}

float Random::value() {
    std::lock_guard lock(State().mutex);
    return State().source.value();
}

int Random::Range(int min, int max) {
    std::lock_guard lock(State().mutex);
    return State().source.Range(min, max);
}

float Random::Range(float min, float max) {
    std::lock_guard lock(State().mutex);
    return State().source.Range(min, max);
}

}  // namespace engine
