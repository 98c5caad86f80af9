#include "core/base/Random.h"

#include <algorithm>

namespace sizeway {

namespace {

constexpr uint32_t kDefaultSeed = 1;

struct Xoshiro128 {
    uint32_t s[4];
};

uint64_t SplitMix64(uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Xoshiro128 StateFromSeed(uint32_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    return Xoshiro128{{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32),
                       static_cast<uint32_t>(b), static_cast<uint32_t>(b >> 32)}};
}

Xoshiro128& State() {
    static Xoshiro128 state = StateFromSeed(kDefaultSeed);
    return state;
}

uint32_t RotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t Next() {
    uint32_t* s = State().s;
    const uint32_t result = RotateLeft(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

}  // namespace

void Random::Seed(uint32_t seed) {
    State() = StateFromSeed(seed);
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; a correctly rounded division by 2^24 - 1 makes
    // both 0 and 1 reachable and keeps every result inside [0, 1].
    const uint32_t bits = Next() >> 8;
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float t = Value();
    // Separate statements keep compilers from fusing the products into one multiply-add, which
    // would round differently on machines that have one.
    const float fromMin = min * (1.0f - t);
    const float fromMax = max * t;
    const float value = fromMin + fromMax;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Lemire's multiply-and-reject: uniform without a division on the common path.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    uint64_t product = static_cast<uint64_t>(Next()) * span;
    if (static_cast<uint32_t>(product) < span) {
        const uint32_t threshold = (0u - span) % span;
        while (static_cast<uint32_t>(product) < threshold) {
            product = static_cast<uint64_t>(Next()) * span;
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

}  // namespace sizeway
