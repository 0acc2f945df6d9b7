#pragma once
// The shared random stream; code that needs its own stream uses RandomSource.
#include "engine/util/RandomSource.h"

namespace engine {

class Random {
public:
    static void InitState(int seed);
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
};

}  // namespace engine
