#pragma once
// A seedable random stream with the game engine's operations. The mapping from the
// Mersenne Twister is our own, so a seed gives the same values with every standard library.
#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
public:
    // Seeded from std::random_device.
    RandomSource();
    explicit RandomSource(int seed);

    void InitState(int seed);
    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);

private:
    std::mt19937 engine_;
};

}  // namespace engine
