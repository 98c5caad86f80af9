#pragma once

#include <cstdint>

namespace sizeway {

// The one global source of randomness. The generator (xoshiro128**, seeded through splitmix64)
// and every mapping to a range are written out here rather than taken from the standard
// library, so a seed gives the same values on every platform and standard library; a headless
// run with a fixed seed is reproducible. Until Seed is called the seed is 1.
class Random {
  public:
    // Restarts the sequence from `seed`.
    static void Seed(uint32_t seed);
    // A float in [0, 1], both ends included.
    static float Value();
    // A float in [min, max], both ends included (either order of the bounds).
    static float Range(float min, float max);
    // An integer in [min, max), uniform; returns min when max <= min.
    static int Range(int min, int max);
};

}  // namespace sizeway
