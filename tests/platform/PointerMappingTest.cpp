#include <gtest/gtest.h>

#include <ostream>

#include "platform/sdl/PointerMapping.h"

namespace sizeway {
namespace {

struct PositionCase {
    Vector2 window;
    Vector2 drawable;
    Vector2 at;
    Vector2 expected;

    friend void PrintTo(const PositionCase& c, std::ostream* out) {
        *out << "(" << c.at.x << ", " << c.at.y << ") in a " << c.window.x << "x" << c.window.y
             << " window of " << c.drawable.x << "x" << c.drawable.y << " pixels";
    }
};

class MousePosition : public ::testing::TestWithParam<PositionCase> {};

// The window system counts from the top-left in window units; the engine from the bottom-left
// in drawable pixels.
TEST_P(MousePosition, BecomesDrawablePixelsFromTheBottomLeft) {
    const PositionCase& c = GetParam();
    PointerMapping mapping;
    mapping.SetSizes(c.window, c.drawable);
    EXPECT_EQ(mapping.FromWindow(c.at.x, c.at.y), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MousePosition,
    ::testing::Values(PositionCase{{720, 1280}, {720, 1280}, {0, 0}, {0, 1280}},
                      PositionCase{{720, 1280}, {720, 1280}, {100, 1280}, {100, 0}},
                      PositionCase{{720, 1280}, {720, 1280}, {360, 320}, {360, 960}},
                      // A high-density screen: two pixels per window unit.
                      PositionCase{{360, 640}, {720, 1280}, {90, 160}, {180, 960}},
                      // A phone of 2.625 pixels a point: 265.125 and 532.875 pixels from the
                      // top-left land on the nearest whole pixel.
                      PositionCase{{400, 800}, {1050, 2100}, {101, 203}, {265, 1567}},
                      // A window not yet measured.
                      PositionCase{{0, 0}, {720, 1280}, {10.4f, 20.6f}, {10, 1259}}));

// The pixels a point takes, from which the drag's range in points becomes pixels; a window not
// yet measured counts as one pixel a point rather than dividing by zero.
TEST(PointerMappingRatio, IsDrawablePixelsPerWindowUnit) {
    struct Case {
        Vector2 window, drawable;
        float ratio;
    };
    const Case cases[] = {{{720, 1280}, {720, 1280}, 1},
                          {{390, 844}, {1170, 2532}, 3},
                          {{844, 390}, {1688, 780}, 2},
                          {{0, 0}, {720, 1280}, 1}};
    for (const Case& c : cases) {
        PointerMapping mapping;
        mapping.SetSizes(c.window, c.drawable);
        EXPECT_FLOAT_EQ(mapping.PixelRatio(), c.ratio) << c.window.x << "x" << c.window.y;
    }
}

TEST(PointerMappingTest, FingersAreFractionsOfTheWindowFromTheTopLeft) {
    PointerMapping mapping;
    mapping.SetSizes({360, 640}, {720, 1280});
    EXPECT_EQ(mapping.FromNormalised(0.25f, 0.25f), (Vector2{180, 960}));
    EXPECT_EQ(mapping.FromNormalised(1, 1), (Vector2{720, 0}));
    // A touch screen's fractions land on whole pixels.
    EXPECT_EQ(mapping.FromNormalised(0.3333f, 0.6667f), (Vector2{240, 427}));
}

TEST(PointerMappingTest, FingersGetTheSmallestFreeIdWhileTheyTouch) {
    PointerMapping mapping;
    EXPECT_EQ(mapping.FingerDown(1001), 0);
    EXPECT_EQ(mapping.FingerDown(1002), 1);
    EXPECT_EQ(mapping.FingerDown(1003), 2);
    EXPECT_EQ(mapping.Finger(1002), 1);
    // Lifting a finger returns the id it had, so the caller can still end that pointer.
    EXPECT_EQ(mapping.FingerUp(1002), 1);
    EXPECT_EQ(mapping.Finger(1002), PointerMapping::kNoPointer);
    EXPECT_EQ(mapping.FingerDown(1004), 1);  // the freed id
    EXPECT_EQ(mapping.FingerDown(1001), 0);  // a repeated down keeps its id
    EXPECT_EQ(mapping.FingerUp(9999), PointerMapping::kNoPointer);
    // Ids 0, 1 and 2 are held by 1001, 1004 and 1003, so this finger needs a further one, which
    // must not be the mouse's.
    EXPECT_NE(mapping.FingerDown(1005), PointerMapping::kMousePointer);
}

}  // namespace
}  // namespace sizeway
