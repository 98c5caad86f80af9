/*
 * Checks LowerBoundNear against std::lower_bound as the reference. Each parameter is one sorted
 * list, from which the test derives its keys and then tries every key from every starting
 * position. Both answers are compared as offsets from the list's start, so a failure reads as an
 * index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/physics/SortedSearch.h"
#include "support/CaseName.h"

namespace sizeway {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct ListCase {
    const char* name;
    // std::lower_bound is only defined on a list partitioned by the key, which an unsorted list or
    // a NaN would break.
    std::vector<float> list;  // sorted, no NaN
};

class LowerBoundNearCases : public ::testing::TestWithParam<ListCase> {};

// From every place in the list, for keys on, between, below and above its values, the answer
// must be std::lower_bound's: galloping either way must neither stop short nor pass it.
TEST_P(LowerBoundNearCases, FindsWhatHalvingFindsFromEveryHint) {
    const std::vector<float>& list = GetParam().list;
    std::vector<float> keys{-kInf, kInf, -1e9f, 1e9f, -0.0f, 0.0f};
    for (float value : list) {
        keys.push_back(value);
        // The adjacent floats leave no gap for an off-by-one to hide in: in {1, 2}, the key just
        // above 1 must give index 1, the one just below it index 0.
        keys.push_back(std::nextafter(value, -kInf));
        keys.push_back(std::nextafter(value, kInf));
    }
    const float* begin = list.data();
    const float* end = begin + list.size();
    for (float key : keys) {
        const auto expected = std::lower_bound(begin, end, key) - begin;
        // The bound is inclusive because the end is a valid hint too; it is also the only hint an
        // empty list has.
        for (std::size_t hint = 0; hint <= list.size(); ++hint) {
            EXPECT_EQ(LowerBoundNear(begin, end, begin + hint, key) - begin, expected)
                << "key " << key << " hint " << hint;
        }
    }
}

// Multiplying the index avoids the rounding that repeated adding would build up. A negative step
// would break the sorted order ListCase requires.
std::vector<float> Ramp(int count, float step) {
    std::vector<float> ramp;
    for (int i = 0; i < count; ++i) ramp.push_back(static_cast<float>(i) * step);
    return ramp;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LowerBoundNearCases,
    ::testing::Values(ListCase{"Empty", {}}, ListCase{"One", {3}}, ListCase{"Two", {1, 2}},
                      ListCase{"AllEqual", {5, 5, 5, 5, 5, 5, 5}},
                      ListCase{"RunsOfEqual", {0, 0, 1, 1, 1, 2, 4, 4, 4, 4, 4, 4, 4, 9}},
                      ListCase{"SignedZeros", {-1, -0.0f, 0.0f, -0.0f, 1}},
                      ListCase{"Infinities", {-kInf, -kInf, -2, 7, kInf, kInf}},
                      ListCase{"LongRamp", Ramp(70, 0.5f)},
                      ListCase{"PowerOfTwoLength", Ramp(64, 1)}),
    testing::CaseName());

}  // namespace
}  // namespace sizeway
