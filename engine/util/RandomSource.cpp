#include "engine/util/RandomSource.h"

#include <algorithm>

namespace engine {

RandomSource::RandomSource() {
    std::random_device device;
    std::seed_seq seeds{device(), device(), device(), device()};
    engine_.seed(seeds);
}

RandomSource::RandomSource(int seed) { InitState(seed); }

void RandomSource::InitState(int seed) { engine_.seed(static_cast<std::uint32_t>(seed)); }

float RandomSource::value() {
    // 24 bits fill a float's mantissa exactly, so 0 and 1 are both reachable and evenly spaced.
    return static_cast<float>(engine_() >> 8) / 16777215.0f;
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = 0;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float RandomSource::Range(float min, float max) {
    const float v = min + (max - min) * value();
    // Rounding of the sum may step one ulp past an end.
    return min <= max ? std::clamp(v, min, max) : std::clamp(v, max, min);
}

}  // namespace engine
