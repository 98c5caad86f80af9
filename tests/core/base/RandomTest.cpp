/*
 * Draws numbers from the one generator behind Random's static calls and checks their sequence,
 * bounds and spread. Seeding restarts that shared state, so tests that depend on particular draws
 * seed first and do not rely on the order they run in. Integer ranges leave out their upper bound,
 * while float ranges include both ends.
 */
#include "core/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace sizeway {
namespace {

// Reseeds on each call, so the result depends on the arguments alone and not on earlier draws.
std::vector<int> Draw(uint32_t seed, int min, int max, int count) {
    Random::Seed(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::Range(min, max));
    return values;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    EXPECT_EQ(Draw(123, 0, 1'000'000, 50), Draw(123, 0, 1'000'000, 50));
    EXPECT_NE(Draw(123, 0, 1'000'000, 50), Draw(124, 0, 1'000'000, 50));
}

// Values from an independent implementation of xoshiro128** seeded by splitmix64: recorded runs
// must replay identically on every platform, so the exact sequence is part of the contract.
TEST(RandomTest, SequenceMatchesTheReferenceGenerator) {
    EXPECT_EQ(Draw(42, 0, 1000, 8), (std::vector<int>{413, 969, 3, 539, 650, 594, 684, 522}));
    EXPECT_EQ(Draw(1, -50, 50, 8), (std::vector<int>{-11, -17, -36, -26, -34, 47, 37, 13}));
    Random::Seed(7);
    const float expected[] = {0.41935053f, 0.36189469f, 0.69681577f, 0.83562469f};
    for (float value : expected) EXPECT_FLOAT_EQ(Random::Value(), value);
}

TEST(RandomTest, IntRangeNeverReachesMax) {
    // The width of INT_MIN to INT_MAX is 2^32 - 1, which overflows an int and fits only unsigned
    // arithmetic. A range of width one, such as 0 to 1, can give nothing but its minimum.
    const std::pair<int, int> ranges[] = {{0, 1},
                                          {0, 2},
                                          {-3, 4},
                                          {10, 13},
                                          {INT_MIN, INT_MAX},
                                          {INT_MAX - 2, INT_MAX},
                                          {INT_MIN, INT_MIN + 1}};
    Random::Seed(9);
    for (const auto& [min, max] : ranges) {
        for (int i = 0; i < 20000; ++i) {
            const int value = Random::Range(min, max);
            ASSERT_GE(value, min);
            ASSERT_LT(value, max) << "range [" << min << ", " << max << ")";
        }
    }
}

TEST(RandomTest, EmptyOrReversedIntRangeGivesMin) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, SmallIntRangeReachesEveryValueEvenly) {
    Random::Seed(3);
    int counts[6] = {};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, 6)];
    for (int count : counts) {
        // Each value is expected 10000 times, and between 9000 and 11000 is accepted, both limits
        // excluded.
        EXPECT_GT(count, draws / 6 * 9 / 10);
        EXPECT_LT(count, draws / 6 * 11 / 10);
    }
}

TEST(RandomTest, FloatValuesStayInsideInclusiveBounds) {
    Random::Seed(5);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const float ranged = Random::Range(-2.5f, 0.75f);
        ASSERT_GE(ranged, -2.5f);
        ASSERT_LE(ranged, 0.75f);
        // Reversed float bounds still span the values between them, unlike reversed int bounds,
        // which give the first argument.
        const float reversed = Random::Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // Staying in bounds is not enough: the draws must also come close to both ends.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace sizeway
