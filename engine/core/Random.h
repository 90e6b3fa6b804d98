// The engine's seeded random source (Unity-style ranges), shared by game code.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // Re-seeds the shared source; runs with the same seed draw the same numbers.
    static void InitState(uint64_t seed);
    // A float uniformly in [min, max] (both ends included).
    static float Range(float min, float max);
    // An int uniformly in [min, max) (max excluded); returns min when max <= min.
    static int Range(int min, int max);
    // A float uniformly in [0, 1].
    static float value();
    static std::mt19937_64& Generator();
};

}  // namespace engine
