/*
 * Checks the interface from its geometry up to its input: how large a canvas is drawn, where
 * anchors place a rectangle, and which element gets a press. Layout and PointerRouting each build
 * a small canvas in their constructor, and their tests then change it. Pointer calls are queued in
 * InterfaceInput and take effect in Dispatch, so a test must dispatch before it looks at clicks or
 * logged events. Where elements overlap, the order of creation matters, because later siblings lie
 * on top.
 */
#include "core/reflect/Reflection.h"
#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/CanvasScaler.h"
#include "core/ui/Image.h"
#include "core/ui/InterfaceInput.h"
#include "core/ui/RectTransform.h"
#include "core/ui/Slider.h"
#include "core/ui/Text.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

using Names = std::vector<std::string>;

// A match of 0 follows the width and 1 the height; values between blend the two.
struct ScaleCase {
    Vector2 reference;
    float match;
    Vector2 screen;
    float factor;
};

class CanvasScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaling, BlendsWidthAndHeightLogarithmically) {
    const ScaleCase& c = GetParam();
    // ScaleFactorFor depends on the scaler's settings and the size passed in, so no scene or
    // canvas is needed.
    CanvasScaler scaler;
    scaler.referenceResolution = c.reference;
    scaler.matchWidthOrHeight = c.match;
    // The blend works on logarithms: for 1600 x 600 against 800 x 600 the ratios are 2 and 1, and
    // half way gives 2 to the power 0.5, about 1.414. For 540 x 3840 the ratios 0.5 and 2 cancel
    // out to 1, where a plain average would give 1.25.
    EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScaleCase{{800, 600}, 0, {800, 600}, 1},
                      ScaleCase{{800, 600}, 0, {1600, 1200}, 2},
                      ScaleCase{{800, 600}, 0, {1600, 600}, 2},
                      ScaleCase{{800, 600}, 1, {1600, 600}, 1},
                      ScaleCase{{800, 600}, 0.5f, {1600, 600}, 1.41421356f},
                      ScaleCase{{1080, 1920}, 0.5f, {540, 3840}, 1},
                      ScaleCase{{1080, 1920}, 1, {1440, 2560}, 1.33333333f},
                      ScaleCase{{1080, 1920}, 2, {1440, 2560}, 1.33333333f},  // match clamped
                      ScaleCase{{0, 0}, 0, {1440, 2560}, 1}));                // no reference

// Matching the shorter side keeps a portrait layout's text the same size in both orientations.
TEST(CanvasScalingShorterSide, TheReferencesShorterSideLiesOnTheScreensShorterSide) {
    struct Case {
        Vector2 screen;
        float factor;
    };
    // Turning the screen must not change the factor: 390 x 844 and 844 x 390 both give 390 / 1080,
    // about 0.361.
    const Case cases[] = {{{1080, 1920}, 1},           {{390, 844}, 390.0f / 1080},
                          {{844, 390}, 390.0f / 1080}, {{768, 1024}, 768.0f / 1080},
                          {{1920, 1080}, 1},           {{1366, 768}, 768.0f / 1080}};
    CanvasScaler scaler;
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 1;  // unused by this mode
    scaler.matchShorterSide = true;
    for (const Case& c : cases)
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-5f)
            << c.screen.x << " x " << c.screen.y;
}

// A safe area beyond the screen (left from before a resize) is cut to it; none is the screen.
TEST(CanvasSafeArea, IsTheScreenUnlessSetAndNeverReachesPastIt) {
    struct Case {
        Rect set;
        Rect expected;
    };
    // In the third case x runs from -10 to 490 and is cut to 0..400, and y from 30 to 930 is cut
    // to 30..800, which leaves a height of 770. The last area lies wholly outside and becomes
    // empty at the corner, never negative in size.
    const Case cases[] = {{{}, {0, 0, 400, 800}},
                          {{0, 30, 400, 740}, {0, 30, 400, 740}},
                          {{-10, 30, 500, 900}, {0, 30, 400, 770}},
                          {{500, 900, 10, 10}, {400, 800, 0, 0}}};
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.SetScreenSize({400, 800});
        canvas.SetSafeArea(c.set);
        EXPECT_EQ(canvas.SafeArea(), c.expected) << c.set.x << ", " << c.set.y;
    }
}

// A 1000 x 500 pixel screen on a canvas scaled by 2 (500 x 250 canvas units).
class Layout : public testing::SceneFixture {
  protected:
    Layout() {
        GameObject& root = scene.CreateObject("Canvas");
        canvas = &root.AddComponent<Canvas>();
        canvas->SetScreenSize({1000, 500});
        // Both sides are twice the reference, so the scale is 2 whichever side is matched.
        root.AddComponent<CanvasScaler>().referenceResolution = {500, 250};
        GameObject& panelObject = scene.CreateObject("Panel", &root.GetTransform());
        panel = &panelObject.AddComponent<RectTransform>();
        panel->anchorMin = {0, 0};
        panel->anchorMax = {1, 1};
        // With the anchors spread over the whole parent, sizeDelta is added to the parent's size:
        // 500 - 100 = 400 wide and 250 - 50 = 200 high.
        panel->sizeDelta = {-100, -50};
        GameObject& cornerObject = scene.CreateObject("Corner", &panelObject.GetTransform());
        corner = &cornerObject.AddComponent<RectTransform>();
        // Anchors and pivot share the upper right corner, so anchoredPosition is the gap between
        // the two corners.
        corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
        corner->anchoredPosition = {-10, -10};
        corner->sizeDelta = {80, 40};
    }
    // The scene owns these components; the pointers only give the tests access to them.
    Canvas* canvas;
    RectTransform* panel;
    RectTransform* corner;
};

TEST_F(Layout, RectsFollowAnchorsThroughTheParentChain) {
    EXPECT_EQ(canvas->CanvasRect(), (Rect{0, 0, 500, 250}));
    EXPECT_EQ(panel->CanvasRect(), (Rect{50, 25, 400, 200}));
    // The panel's upper right corner is (450, 225). Ten less on both axes puts the pivot at (440,
    // 215), and taking off the size 80 x 40 gives (360, 175).
    EXPECT_EQ(corner->CanvasRect(), (Rect{360, 175, 80, 40}));
    // Measured from the pivot, which is the upper right corner here, so the rectangle extends to
    // the negative side.
    EXPECT_EQ(corner->LocalRect(), (Rect{-80, -40, 80, 40}));
}

TEST_F(Layout, ScreenPointToLocalPointIsRelativeToThePivotInCanvasUnits) {
    Vector2 local;
    ASSERT_TRUE(corner->ScreenPointToLocalPointInRectangle({800, 400}, local));
    // The pixel (800, 400) is (400, 200) in canvas units; less the pivot (440, 215) that leaves
    // (-40, -15).
    EXPECT_EQ(local, (Vector2{-40, -15}));
    ASSERT_TRUE(panel->ScreenPointToLocalPointInRectangle({500, 250}, local));
    EXPECT_EQ(local, (Vector2{0, 0}));
    EXPECT_TRUE(corner->Contains({800, 400}));
    // In canvas units this is (450, 220), past the right edge at 440 and the upper edge at 215.
    EXPECT_FALSE(corner->Contains({900, 440}));
    // Outside any canvas there is no local point.
    RectTransform& loose = scene.CreateObject("Loose").AddComponent<RectTransform>();
    EXPECT_FALSE(loose.ScreenPointToLocalPointInRectangle({1, 1}, local));
}

TEST_F(Layout, ScreenResizeRescalesTheCanvas) {
    canvas->SetScreenSize({500, 250});
    EXPECT_EQ(canvas->ScaleFactor(), 1);
    // At half the screen size the scale falls to 1, so the rectangles in canvas units stay as they
    // were and only their pixels change.
    EXPECT_EQ(panel->CanvasRect(), (Rect{50, 25, 400, 200}));
    EXPECT_TRUE(corner->Contains({400, 200}));
}

// Records every pointer event it handles.
class PointerLog : public PointerHandler {
  public:
    SIZEWAY_COMPONENT(PointerLog, PointerHandler)
    Names events;
    // Holds the delta of the latest drag event and is overwritten by the next one.
    Vector2 lastDelta;
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(const PointerEventData& data) override {
        events.push_back("drag");
        lastDelta = data.delta;
    }
    void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

// A 1000 x 1000 screen: a full-screen drag area, a Play button with a label in the middle, a
// locked button over another button, and overlays that must not block.
class PointerRouting : public testing::SceneFixture {
  protected:
    // The drag area is created first and so lies below the rest. Elements added to this canvas by
    // a test come after Glass and lie on top.
    PointerRouting() : input(scene) {
        input.SetScreenSize({1000, 1000});
        GameObject& root = scene.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        dragArea = &Element("DragArea", root, {0, 0}, {1000, 1000}).AddComponent<PointerLog>();
        play = &AddButton("Play", root, {400, 450});
        // The label covers the whole button, so a press there meets the label first and must be
        // passed up to its parent.
        Element("Label", play->GetGameObject(), {0, 0}, {200, 100}).AddComponent<Text>();
        under = &AddButton("Under", root, {400, 100});
        locked = &AddButton("Locked", root, {400, 100});
        locked->interactable = false;
        Element("Hidden", root, {0, 0}, {1000, 1000}).SetActive(false);
        // The last and topmost element of the canvas, as large as the screen: if it took part in
        // hit testing, no press would get through.
        Element("Glass", root, {0, 0}, {1000, 1000}).GetComponent<Image>()->raycastTarget = false;
        // The listener copies b, because the loop variable is gone by the time a click runs it.
        // Capturing it by reference would leave it dangling.
        for (Button* b : {play, under, locked}) {
            b->onClick.AddListener([this, b] { clicks.push_back(b->GetGameObject().Name()); });
        }
    }

    // An image element with its lower-left corner at `at` (in pixels; the canvas scale is 1).
    GameObject& Element(const std::string& name, GameObject& parent, Vector2 at, Vector2 size) {
        GameObject& object = scene.CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        // With anchors and pivot at zero, anchoredPosition is the distance from the parent's lower
        // left corner to the element's own.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        // The image is what a press can hit; Glass shows that clearing raycastTarget on it lets
        // presses through.
        object.AddComponent<Image>();
        return object;
    }
    Button& AddButton(const std::string& name, GameObject& parent, Vector2 at) {
        return Element(name, parent, at, {200, 100}).AddComponent<Button>();
    }
    void Tap(Vector2 at) {
        // Down and up at one point with no move between them, so no drag starts and a click can
        // follow.
        input.PointerDown(0, at);
        input.PointerUp(0, at);
        input.Dispatch();
    }

    InterfaceInput input;
    PointerLog* dragArea;
    Button* play;
    Button* under;
    Button* locked;
    Names clicks;
};

TEST_F(PointerRouting, ClickOnALabelReachesItsButton) {
    Tap({500, 500});
    EXPECT_EQ(clicks, Names{"Play"});
    EXPECT_TRUE(dragArea->events.empty()) << "the button is on top of the drag area";
}

TEST_F(PointerRouting, ANonInteractableButtonSwallowsTheClick) {
    // The locked button covers (400, 100) to (600, 200), exactly over Under, so this point is
    // inside both.
    Tap({500, 150});
    EXPECT_TRUE(clicks.empty()) << "neither the locked button nor the one below it";
    EXPECT_TRUE(dragArea->events.empty());
    locked->interactable = true;
    Tap({500, 150});
    EXPECT_EQ(clicks, Names{"Locked"});
}

TEST_F(PointerRouting, UpAwayFromTheButtonIsNoClick) {
    input.PointerDown(0, {500, 500});
    // The release is over the drag area, but the press was on Play, so neither counts a click.
    input.PointerUp(0, {50, 50});
    input.Dispatch();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(dragArea->events.empty()) << "the up belongs to the element that got the down";
}

TEST_F(PointerRouting, DragBeginsBeyondTheThresholdAndStaysWithThePressedElement) {
    input.PointerDown(0, {50, 50});
    // Five pixels are too few for a drag. The 30 pixels from the press to the next move are
    // enough.
    input.PointerMove(0, {55, 50});
    input.Dispatch();
    EXPECT_EQ(dragArea->events, Names{"down"});
    input.PointerMove(0, {80, 50});
    input.PointerMove(0, {500, 500});  // now over the Play button: still the drag area's drag
    input.PointerUp(0, {500, 500});
    input.Dispatch();
    // The move that crosses the threshold gives both begin and drag. The release sends up before
    // end, and no click follows a drag.
    EXPECT_EQ(dragArea->events, (Names{"down", "begin", "drag", "drag", "up", "end"}));
    // The delta runs from the previous pointer position, not from the press: (500 - 80, 500 - 50).
    EXPECT_EQ(dragArea->lastDelta, (Vector2{420, 450}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerRouting, EventsWaitForDispatch) {
    input.PointerDown(0, {500, 500});
    input.PointerUp(0, {500, 500});
    EXPECT_TRUE(clicks.empty());
    input.Dispatch();
    EXPECT_EQ(clicks, Names{"Play"});
}

TEST_F(PointerRouting, HigherSortOrderCanvasIsOnTop) {
    GameObject& popupRoot = scene.CreateObject("Popup");
    popupRoot.AddComponent<Canvas>().sortOrder = 5;
    // Close spans (450, 450) to (650, 550) and so covers the point (500, 500) over the Play
    // button.
    Button& close = AddButton("Close", popupRoot, {450, 450});
    close.onClick.AddListener([&] { clicks.push_back("Close"); });
    GameObject& lowRoot = scene.CreateObject("Low");
    lowRoot.AddComponent<Canvas>().sortOrder = -1;
    AddButton("Behind", lowRoot, {0, 0}).onClick.AddListener([&] { clicks.push_back("Behind"); });
    Tap({500, 500});
    Tap({20, 20});
    EXPECT_EQ(clicks, (Names{"Close"})) << "the low canvas lies below the drag area";
    // One set of events, from the tap at (20, 20); the tap at (500, 500) stopped at Close.
    EXPECT_EQ(dragArea->events, (Names{"down", "up", "click"}));
}

TEST_F(PointerRouting, CanvasesOfEqualOrderAreHitInTheirCurrentHierarchyOrder) {
    GameObject& overlay = scene.CreateObject("Overlay");
    overlay.AddComponent<Canvas>();
    // The same place and size as Play, so just the order of the two canvases decides which one is
    // hit.
    AddButton("Cover", overlay, {400, 450}).onClick.AddListener([&] { clicks.push_back("Cover"); });
    Tap({500, 500});  // the later canvas is on top
    overlay.GetTransform().SetAsFirstSibling();
    Tap({500, 500});  // now it comes first and lies below
    overlay.GetTransform().SetAsLastSibling();
    overlay.SetActive(false);
    Tap({500, 500});  // hidden
    overlay.SetActive(true);
    Tap({500, 500});
    // Nested in the first canvas it is part of that tree, above its earlier children.
    overlay.GetTransform().SetParent(&scene.Find("Canvas")->GetTransform());
    Tap({500, 500});
    scene.Destroy(overlay);
    Step();
    Tap({500, 500});
    // One entry per tap: on top, moved below, hidden, shown again as the last sibling, nested in
    // the first canvas, destroyed.
    EXPECT_EQ(clicks, (Names{"Cover", "Play", "Play", "Cover", "Cover", "Play"}));
}

TEST_F(PointerRouting, DisabledHandlersAndInactiveElementsAreSkipped) {
    play->SetEnabled(false);
    Tap({500, 500});
    EXPECT_TRUE(clicks.empty());
    play->GetGameObject().SetActive(false);
    Tap({500, 500});
    // The log holds one set of events for two taps. The disabled button still blocked the first
    // tap, while the inactive one let the second through to the drag area.
    EXPECT_EQ(dragArea->events, (Names{"down", "up", "click"}));
}

TEST_F(PointerRouting, HandlerDestroyedBetweenDownAndUpIsSkipped) {
    input.PointerDown(0, {50, 50});
    input.Dispatch();
    // dragArea must not be used after the step below. The test therefore checks that the later
    // move and release are dispatched without it.
    scene.Destroy(dragArea->GetGameObject());
    Step();
    input.PointerMove(0, {300, 50});
    input.PointerUp(0, {300, 50});
    input.Dispatch();
    EXPECT_EQ(scene.Find("DragArea"), nullptr);
}

TEST_F(PointerRouting, SliderFollowsThePointerAndClampsItsValue) {
    GameObject& root = *scene.Find("Canvas");
    Slider& slider = Element("Volume", root, {0, 800}, {1000, 50}).AddComponent<Slider>();
    slider.maxValue = 10;
    std::vector<float> changes;
    slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    input.PointerDown(0, {250, 820});
    input.PointerMove(0, {2000, 820});
    input.PointerUp(0, {2000, 820});
    input.Dispatch();
    // The slider is 1000 wide with a maximum of 10, so pressing at 250 gives 2.5. The move to 2000
    // is cut to 10, and the release there adds no further event.
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 10}));
    slider.SetValue(-3);
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_EQ(slider.NormalizedValue(), 0);
    slider.SetValue(0);
    // The third event came from -3, which was cut to 0; setting 0 again changes nothing.
    EXPECT_EQ(changes.size(), 3u) << "no change, no event";
}

// A bar shows its slider's value through its fill image, whatever the slider's range.
TEST_F(PointerRouting, SliderDrivesItsFillImage) {
    GameObject& bar = Element("Bar", *scene.Find("Canvas"), {0, 800}, {1000, 50});
    Image& fill = Element("Fill", bar, {0, 0}, {1000, 50}).AddComponent<Image>();
    Slider& slider = bar.AddComponent<Slider>();
    slider.minValue = 2;
    slider.maxValue = 6;
    slider.fillImage = &fill;
    // The share is (value - 2) / 4 after the value is cut to 2..6: 3 gives 0.25, 9 counts as 6 and
    // gives 1, and -1 counts as 2 and gives 0.
    const std::pair<float, float> cases[] = {{3, 0.25f}, {6, 1}, {9, 1}, {-1, 0}, {5, 0.75f}};
    for (auto [value, share] : cases) {
        slider.SetValue(value);
        EXPECT_FLOAT_EQ(fill.FillAmount(), share) << "value " << value;
    }
    // The slider still refers to this image, so SetValue has to notice that its target is gone and
    // still store the value.
    scene.Destroy(fill.GetGameObject());
    Step();
    slider.SetValue(4);  // the image is gone: nothing to show, nothing breaks
    EXPECT_EQ(slider.Value(), 4);
}

TEST(ImageFill, IsClampedToTheUnitRange) {
    // Used without a scene or a parent object, as the clamp needs neither.
    Image image;
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1);
    image.SetFillAmount(-0.5f);
    EXPECT_EQ(image.FillAmount(), 0);
    image.SetFillAmount(0.25f);
    EXPECT_EQ(image.FillAmount(), 0.25f);
}

}  // namespace
}  // namespace sizeway
