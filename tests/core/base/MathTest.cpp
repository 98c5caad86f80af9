#include "core/base/Math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace sizeway {
namespace {

// The setters skip a write of the value already held by comparing bits, so the comparison must
// tell apart what == does not (the two zeros) and hold for what == does not (a NaN and itself).
TEST(MathTest, SameBitsComparesEveryBitOfEachNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float otherNan = std::bit_cast<float>(std::bit_cast<uint32_t>(nan) | 1u);
    const float values[] = {0.0f,  -0.0f,    1.0f,
                            -1.0f, 1e-40f,   3.5f,
                            nan,   otherNan, std::numeric_limits<float>::infinity()};
    for (float a : values) {
        for (float b : values) {
            const bool expected = std::memcmp(&a, &b, sizeof a) == 0;
            SCOPED_TRACE(::testing::Message() << a << " against " << b);
            EXPECT_EQ(math::SameBits(a, b), expected);
            // Each component counts, wherever it sits.
            EXPECT_EQ(math::SameBits(Vector2{1, a}, Vector2{1, b}), expected);
            EXPECT_EQ(math::SameBits(Vector3{a, 2, 3}, Vector3{b, 2, 3}), expected);
            EXPECT_EQ(math::SameBits(Vector3{1, 2, a}, Vector3{1, 2, b}), expected);
            EXPECT_EQ(math::SameBits(Quaternion{0, a, 0, 1}, Quaternion{0, b, 0, 1}), expected);
            EXPECT_EQ(math::SameBits(Quaternion{0, 0, 0, a}, Quaternion{0, 0, 0, b}), expected);
        }
    }
}

}  // namespace
}  // namespace sizeway
