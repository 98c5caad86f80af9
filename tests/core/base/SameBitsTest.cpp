/*
 * Checks that math::SameBits compares floats, vectors and rotations by their stored bits and not
 * by numeric equality. A table of float pairs feeds one parameterised test, which puts each pair
 * into one component after another of values that are otherwise equal. Zeros of opposite sign must
 * count as different and a NaN must match itself, both the reverse of what == gives.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/base/Math.h"
#include "support/CaseName.h"

namespace sizeway {
namespace {

// memcpy moves the bits unchanged, where reading the integer through a float pointer would be
// undefined: 0x3f800001 gives the float next above 1.0.
float WithBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct BitsCase {
    const char* name;
    float a;
    float b;
    bool same;  // as math::SameBits answers
};

class FloatBitsCases : public ::testing::TestWithParam<BitsCase> {};

// Each float is compared alone and in every component of a vector and a rotation, so that no
// component is left out of the comparison.
TEST_P(FloatBitsCases, AnswerAsMemoryComparisonDoes) {
    const BitsCase& c = GetParam();
    EXPECT_EQ(math::SameBits(c.a, c.b), c.same);
    for (int component = 0; component < 4; ++component) {
        Vector3 u{1, 2, 3}, v{1, 2, 3};
        // q starts as a copy of p, so a difference can come from the tested component alone.
        Quaternion p{0.5f, -0.5f, 0.25f, 1}, q = p;
        float* uAt[3] = {&u.x, &u.y, &u.z};
        float* vAt[3] = {&v.x, &v.y, &v.z};
        float* pAt[4] = {&p.x, &p.y, &p.z, &p.w};
        float* qAt[4] = {&q.x, &q.y, &q.z, &q.w};
        *pAt[component] = c.a;
        *qAt[component] = c.b;
        EXPECT_EQ(math::SameBits(p, q), c.same) << "rotation component " << component;
        // A vector has no fourth component; going on would index past uAt and vAt.
        if (component == 3) continue;
        *uAt[component] = c.a;
        *vAt[component] = c.b;
        EXPECT_EQ(math::SameBits(u, v), c.same) << "vector component " << component;
    }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Pairs, FloatBitsCases,
                         ::testing::Values(BitsCase{"Equal", 1.5f, 1.5f, true},
                                           BitsCase{"Different", 1.5f, 1.25f, false},
                                           BitsCase{"LastBit", 1.0f, WithBits(0x3f800001u), false},
                                           BitsCase{"ZeroAndNegativeZero", 0.0f, -0.0f, false},
                                           BitsCase{"SameNaN", kNaN, kNaN, true},
                                           BitsCase{"NaNsOfOtherPayload", kNaN,
                                                    WithBits(0x7fc00001u), false},
                                           BitsCase{"NaNAndNumber", kNaN, 0.0f, false}),
                         testing::CaseName());

}  // namespace
}  // namespace sizeway
