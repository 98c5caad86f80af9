#include "runners/InputMaster.h"

#include <vector>

#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/InterfaceInput.h"
#include "core/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

// A 1080 x 1920 screen whose canvas has a reference height of 1920: maxY is 576 pixels. The drag
// area covers the screen, and pointer events come through the interface layer as a finger's do.
class InputMasterTest : public testing::SceneFixture {
  protected:
    InputMasterTest() : pointers(scene) {
        pointers.SetScreenSize({1080, 1920});
        scene.BeginBuild();
        GameObject& root = scene.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        auto& scaler = root.AddComponent<CanvasScaler>();
        scaler.referenceResolution = {1080, 1920};
        GameObject& area = scene.CreateObject("DragArea", &root.GetTransform());
        auto& rect = area.AddComponent<RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        area.AddComponent<Image>();
        input = &area.AddComponent<InputMaster>();
        input->uiCanvas = &scaler;
        input->maxY = 1;
        scene.EndBuild();
        input->onDragPosChanged.AddListener([this](float v) { values.push_back(v); });
        input->onFirstTap.AddListener([this] { ++taps; });
        input->ChangeIsActive(true);
    }

    /// Presses at `from`, moves to `to` and, with `lift`, lets go; then dispatches.
    void Drag(Vector2 from, Vector2 to, bool lift = true) {
        pointers.PointerDown(0, from);
        pointers.PointerMove(0, to);
        if (lift) pointers.PointerUp(0, to);
        pointers.Dispatch();
    }

    InterfaceInput pointers;
    InputMaster* input;
    std::vector<float> values;
    int taps = 0;
};

TEST_F(InputMasterTest, MaxYComesFromTheCanvasReferenceHeight) {
    EXPECT_FLOAT_EQ(input->maxY, 576);
    scene.BeginBuild();
    auto& alone = scene.CreateObject("NoCanvas").AddComponent<InputMaster>();
    alone.maxY = 300;
    scene.EndBuild();
    EXPECT_EQ(alone.maxY, 300) << "without a canvas the scene value stays";
}

TEST_F(InputMasterTest, ADragFromZeroToOneGlidesInThirteenStepsThenPublishesTheTarget) {
    Drag({500, 1000}, {500, 1000 - 576});
    ASSERT_EQ(values.size(), 1u) << "the first step runs inside the drag";
    Step(13);
    ASSERT_EQ(values.size(), 14u);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(values[i], 0.08f * (i + 1), 1e-5f) << i;
    EXPECT_EQ(values[12], 1) << "the thirteenth is already clamped";
    EXPECT_EQ(values[13], 1) << "the final value";
    EXPECT_EQ(input->GetCurrentValue(), 1);
    Step(3);
    EXPECT_EQ(values.size(), 14u) << "the routine has ended";
}

TEST_F(InputMasterTest, DragDistanceMapsToAClampedValue) {
    struct Case {
        float dy, value;  // finger movement in pixels, up positive
    };
    const Case cases[] = {{-576, 1}, {-1000, 1}, {576, -1}, {2000, -1}, {-288, 0.5f}};
    input->useSmoothChange = false;
    for (const Case& c : cases) {
        values.clear();
        input->Clear();  // each case starts from the neutral value
        Drag({500, 1000}, {500, 1000 + c.dy});
        ASSERT_EQ(values.size(), 1u);
        EXPECT_FLOAT_EQ(values[0], c.value) << "moved " << c.dy;
    }
    EXPECT_EQ(input->GetCurrentValue(), 0) << "the immediate path leaves the memory alone";
}

TEST_F(InputMasterTest, AnInactiveInputPublishesNothingButStillReportsTheFirstTap) {
    input->ChangeIsActive(false);
    Drag({500, 1000}, {500, 500});
    Step(20);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(taps, 1);
}

TEST_F(InputMasterTest, TheFirstTapIsReportedOncePerReset) {
    Drag({500, 1000}, {500, 1000});
    Drag({500, 1000}, {500, 1000});
    EXPECT_EQ(taps, 1);
    input->Clear();
    Drag({500, 1000}, {500, 1000});
    input->ChangeIsActive(true);
    Drag({500, 1000}, {500, 1000});
    EXPECT_EQ(taps, 3);
}

TEST_F(InputMasterTest, ANewDragCarriesOnFromTheValueTheLastOneLeft) {
    Drag({500, 1000}, {500, 1000 - 576});
    Step(20);
    values.clear();
    // Lifted at 1; the next drag barely moves up from its own press point.
    Drag({500, 1000}, {500, 1000 + 11.52f}, false);
    EXPECT_NEAR(values[0], 0.98f, 1e-5f) << "from 1 towards 0.98, not towards -0.02";
    Step(20);
    EXPECT_NEAR(values.back(), 0.98f, 1e-5f);
}

// A palm or a second finger lands while the first one drags: only the first finger moves the
// value, while the other is down and after it lifts, and the other finger can still press a
// button. Once the first finger lifts, the drag waits for the next finger to go down.
TEST_F(InputMasterTest, TheFirstFingerDownOwnsTheDragUntilItLifts) {
    scene.BeginBuild();
    GameObject& buttonObject = scene.CreateObject("Button", input->GetTransform().Parent());
    auto& buttonRect = buttonObject.AddComponent<RectTransform>();
    buttonRect.anchorMin = buttonRect.anchorMax = {0, 0};
    buttonRect.pivot = {0, 0};
    buttonRect.sizeDelta = {200, 200};
    buttonObject.AddComponent<Image>();
    auto& button = buttonObject.AddComponent<Button>();
    scene.EndBuild();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    input->useSmoothChange = false;
    pointers.PointerDown(0, {500, 1000});
    pointers.PointerMove(0, {500, 1000 - 288});  // 0.5
    pointers.PointerDown(1, {700, 300});         // the palm, dragging on its own
    pointers.PointerMove(1, {700, 250});
    pointers.PointerMove(1, {700, 900});
    pointers.PointerMove(0, {500, 1000 - 432});  // 0.75
    pointers.PointerDown(2, {100, 100});         // a tap on the button
    pointers.PointerUp(2, {100, 100});
    pointers.PointerUp(1, {700, 900});
    pointers.PointerMove(0, {500, 1000 - 144});  // 0.25: still from the first finger's press
    pointers.PointerDown(3, {300, 300});         // lands while the first finger is down
    pointers.PointerUp(0, {500, 1000 - 144});
    pointers.PointerMove(3, {300, 100});         // the owner is gone, but this one came later
    pointers.PointerDown(4, {500, 1500});        // the next finger down owns the drag
    pointers.PointerMove(4, {500, 1500 - 576});  // 1
    pointers.Dispatch();
    EXPECT_EQ(values, (std::vector<float>{0.5f, 0.75f, 0.25f, 1}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input->DragPointer(), 4);
}

// Clear with a finger still dragging: its next move carries on from the neutral value instead
// of from its old press point.
TEST_F(InputMasterTest, AfterAClearAHeldFingerDragsOnFromTheNeutralValue) {
    Drag({500, 1000}, {500, 1000 - 576}, false);
    Step(20);
    ASSERT_EQ(values.back(), 1);
    input->Clear();
    values.clear();
    pointers.PointerMove(0, {500, 1000 - 576 - 23.04f});
    pointers.Dispatch();
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values[0], 0.04f, 1e-5f) << "from 0 towards 0.04, not towards 1";
    Step(20);
    EXPECT_NEAR(values.back(), 0.04f, 1e-5f);
}

TEST_F(InputMasterTest, AtTimeScaleZeroTheTargetComesAtOnceAndAgainNextFrame) {
    scene.GetTime().SetTimeScale(0);
    Drag({500, 1000}, {500, 1000 - 288});
    Step();
    EXPECT_EQ(values, (std::vector<float>{0.5f, 0.5f}));
}

TEST_F(InputMasterTest, TheStepFollowsTheFixedStepOverTheTimeScale) {
    scene.GetTime().SetTimeScale(0.5f);  // an immediate slow-down leaves the fixed step alone
    Drag({500, 1000}, {500, 1000 - 576});
    EXPECT_NEAR(values[0], 0.16f, 1e-5f);
}

}  // namespace
}  // namespace sizeway
