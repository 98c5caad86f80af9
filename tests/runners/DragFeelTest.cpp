// How the drag feels on different devices: a new press carries on from the value the last drag
// left, the drag range is the same in points at every pixel ratio, and a glide takes the same
// real time at 23, 60 and 120 frames a second.

#include <cmath>
#include <ostream>
#include <vector>

#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/InterfaceInput.h"
#include "core/ui/RectTransform.h"
#include "runners/InputMaster.h"
#include "support/CaseName.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

// A full-screen drag area under a canvas, fed through the interface layer as a finger is.
class DragFeelFixture : public testing::SceneFixture {
  protected:
    DragFeelFixture() : pointers(scene) {
        scene.BeginBuild();
        GameObject& root = scene.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        GameObject& area = scene.CreateObject("DragArea", &root.GetTransform());
        auto& rect = area.AddComponent<RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        area.AddComponent<Image>();
        input = &area.AddComponent<InputMaster>();
        scene.EndBuild();
        input->onDragPosChanged.AddListener([this](float v) { values.push_back(v); });
        input->ChangeIsActive(true);
    }

    void Screen(Vector2 pixels, float ratio) {
        pointers.SetScreenSize(pixels);
        pointers.SetPixelRatio(ratio);
    }
    /// Presses at `from`, moves to `to` and, with `lift`, lets go; then dispatches.
    void Drag(Vector2 from, Vector2 to, bool lift) {
        pointers.PointerDown(0, from);
        pointers.PointerMove(0, to);
        if (lift) pointers.PointerUp(0, to);
        pointers.Dispatch();
    }

    InterfaceInput pointers;
    InputMaster* input = nullptr;
    std::vector<float> values;
};

using DragFeelTest = DragFeelFixture;

// The thumb lifts while the runner is tall and lands again: small moves of the new press adjust
// the value from where it stood instead of throwing it back to the neutral value.
TEST_F(DragFeelTest, ANewPressCarriesOnFromTheValueTheLastDragLeft) {
    input->useSmoothChange = false;
    Drag({500, 1000}, {500, 1000 - 0.9f * 576}, true);
    ASSERT_NEAR(values.back(), 0.9f, 1e-5f);
    // Lands elsewhere and settles 12 pixels up, then 24 down.
    Drag({300, 400}, {300, 412}, false);
    EXPECT_NEAR(values.back(), 0.9f - 12.0f / 576, 1e-5f);
    pointers.PointerMove(0, {300, 376});
    pointers.Dispatch();
    EXPECT_NEAR(values.back(), 0.9f + 24.0f / 576, 1e-5f);
    EXPECT_NEAR(input->GetTargetValue(), values.back(), 1e-6f);
    // A second landing, and a long slide down: clamped at the end as ever.
    pointers.PointerUp(0, {300, 376});
    Drag({500, 1500}, {500, 1000}, false);
    EXPECT_EQ(values.back(), 1);
}

TEST_F(DragFeelTest, ALandingGlidesOnFromTheShapeWithoutAJump) {
    Drag({500, 1000}, {500, 1000 - 576}, true);
    Step(30);
    ASSERT_EQ(values.back(), 1);
    values.clear();
    Drag({500, 1000}, {500, 1000 + 11.52f}, false);  // 0.02 back from the top
    Step(30);
    for (float v : values) EXPECT_GE(v, 0.98f - 1e-5f) << "no value on the way jumps down";
    EXPECT_NEAR(values.back(), 0.98f, 1e-5f);
}

// A reset forgets the value: the next press starts from the neutral value again.
TEST_F(DragFeelTest, AResetStartsTheNextPressFromZero) {
    input->useSmoothChange = false;
    Drag({500, 1000}, {500, 1000 - 288}, true);
    ASSERT_NEAR(values.back(), 0.5f, 1e-6f);
    for (bool deactivate : {false, true}) {
        if (deactivate) {
            Drag({500, 1000}, {500, 1000 - 288}, true);
            input->ChangeIsActive(true);
        } else {
            input->Clear();
        }
        EXPECT_EQ(input->GetTargetValue(), 0);
        Drag({500, 1000}, {500, 1000 - 144}, true);
        EXPECT_NEAR(values.back(), 0.25f, 1e-6f) << (deactivate ? "after ChangeIsActive" : "");
    }
}

struct RangeCase {
    const char* name;
    Vector2 screen;  // pixels
    float ratio;     // pixels per point
    float maxY;      // pixels for the full value
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

class DragRangeTest : public DragFeelFixture, public ::testing::WithParamInterface<RangeCase> {};

// The same 96 points of thumb travel give half the value at every density; a short screen
// caps the range at 0.4 of its height so both ends stay reachable.
TEST_P(DragRangeTest, TheRangeIsPointsTimesThePixelRatioAtMostASharefOfTheHeight) {
    const RangeCase& c = GetParam();
    Screen(c.screen, c.ratio);
    input->useSmoothChange = false;
    const float half = c.maxY / 2;
    Drag({c.screen.x / 2, c.screen.y / 2 + half}, {c.screen.x / 2, c.screen.y / 2}, true);
    EXPECT_FLOAT_EQ(input->maxY, c.maxY);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.5f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, DragRangeTest,
                         ::testing::Values(RangeCase{"PhoneAtOne", {360, 640}, 1, 192},
                                           RangeCase{"PhoneAtTwo", {720, 1280}, 2, 384},
                                           RangeCase{"PhoneAtThree", {1080, 1920}, 3, 576},
                                           RangeCase{"WideTabletAtTwo", {1536, 2048}, 2, 384},
                                           RangeCase{"PhoneSidewaysAtThree", {2532, 1170}, 3, 468},
                                           RangeCase{"DesktopWindow", {720, 1280}, 1, 192}),
                         testing::CaseName());

TEST_F(DragFeelTest, WithoutACanvasTheSceneRangeStays) {
    scene.BeginBuild();
    auto& alone = scene.CreateObject("NoCanvas").AddComponent<InputMaster>();
    alone.maxY = 300;
    scene.EndBuild();
    EXPECT_EQ(alone.PhysicalMaxY(), 300);
}

struct RateCase {
    const char* name;
    float fps;
};

void PrintTo(const RateCase& c, std::ostream* out) {
    *out << c.name;
}

class GlideRateTest : public DragFeelFixture, public ::testing::WithParamInterface<RateCase> {
  protected:
    /// Real seconds from a full swing's move (flat to tall) until the frame that shows the
    /// shape arriving, at `fps` frames a second.
    float SwingSeconds(float fps) {
        const float frame = 1 / fps;
        input->Clear();
        Drag({500, 1000}, {500, 1000 + 576}, false);  // flat
        for (int i = 0; i < 1000 && values.back() > -1; ++i) Step(1, frame);
        values.clear();
        pointers.PointerMove(0, {500, 1000 - 576});  // tall
        pointers.Dispatch();
        int frames = 0;
        while (values.back() < 1 && frames < 1000) {
            Step(1, frame);
            ++frames;
        }
        pointers.PointerUp(0, {500, 1000 - 576});
        pointers.Dispatch();
        // The value of the move's own step is shown by the frame that follows it.
        return static_cast<float>(frames + 1) * frame;
    }
};

TEST_P(GlideRateTest, AFullSwingTakesTheSameTimeAsAtSixtyFramesASecond) {
    const float atSixty = SwingSeconds(60);
    const float here = SwingSeconds(GetParam().fps);
    EXPECT_NEAR(here, atSixty, 0.05f * atSixty) << here << " s against " << atSixty << " s";
    EXPECT_NEAR(atSixty, 0.42f, 0.02f) << "the tuned pace: 0.08 of the value per 1/60 s";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, GlideRateTest,
                         ::testing::Values(RateCase{"TwentyThree", 23}, RateCase{"Sixty", 60},
                                           RateCase{"HundredTwenty", 120}),
                         testing::CaseName());

// A frame of no length moves the glide nowhere, and a long stall is cut by the clock to its
// longest frame, so the glide never leaps past its target.
TEST_F(DragFeelTest, TheGlideMovesWithTheFramesRealLength) {
    Drag({500, 1000}, {500, 1000 - 576}, false);
    ASSERT_NEAR(values.back(), 0.08f, 1e-5f) << "no frame yet: the tuned step";
    Step(1, 0);
    EXPECT_NEAR(values.back(), 0.08f, 1e-5f);
    Step(1, 2 * kFrame);
    EXPECT_NEAR(values.back(), 0.24f, 1e-5f);
    Step(1, 5);
    EXPECT_NEAR(values.back(), 0.24f + 0.08f * 6, 1e-4f) << "a stall counts as 0.1 s";
}

}  // namespace
}  // namespace sizeway
