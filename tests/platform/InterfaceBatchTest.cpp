/*
 * Checks how a scene's canvases become the flat list of coloured quads that the interface is drawn
 * from. The fixture builds small canvases of images, text and buttons, calls Build with a fixed
 * screen size, and reads the quads back from the vertices. Build can be called again on the same
 * batch after the scene changes, and the new quads replace the old ones. The rules that depend on
 * the sprite's name alone, for shape, colour and corner radius, are tested as plain functions
 * without a scene.
 */
#include <gtest/gtest.h>

#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/CanvasScaler.h"
#include "core/ui/Image.h"
#include "core/ui/RectTransform.h"
#include "core/ui/Text.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/InterfaceBatch.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

// A 720 × 1280 pixel screen; canvases laid out for 1080 × 1920, so 2/3 pixel per unit.
void ExpectRect(Rect actual, Rect expected) {
    // The tolerance absorbs float rounding, since a scale of 2/3 has no exact binary value.
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

class InterfaceBatchTest : public testing::SceneFixture {
  protected:
    static constexpr Vector2 kScreen{720, 1280};

    Canvas& AddCanvas(const char* name, int sortOrder) {
        GameObject& object = scene.CreateObject(name);
        auto& canvas = object.AddComponent<Canvas>();
        canvas.sortOrder = sortOrder;
        auto& scaler = object.AddComponent<CanvasScaler>();
        scaler.referenceResolution = {1080, 1920};
        return canvas;
    }
    // An image of `size` units whose lower-left corner is at `corner` units from the parent's.
    Image& AddImage(Transform& parent, const char* name, Vector2 corner, Vector2 size,
                    Color color) {
        GameObject& object = scene.CreateObject(name, &parent);
        auto& rect = object.AddComponent<RectTransform>();
        // With both anchors and the pivot at zero, anchoredPosition is the plain offset between
        // the two lower-left corners. A test that moves the pivot afterwards has to set the
        // position again.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = corner;
        rect.sizeDelta = size;
        auto& image = object.AddComponent<Image>();
        image.color = color;
        return image;
    }
    // The pixel rectangle of quad `index`.
    Rect QuadRect(std::size_t index) const {
        // A quad is four consecutive vertices, with corner 0 the low one and corner 2 diagonally
        // opposite, so quad 1 is read from vertices 4 and 6. The index is not checked here; tests
        // assert QuadCount first.
        const auto& v = batch.Vertices();
        const InterfaceVertex& low = v[index * 4];
        const InterfaceVertex& high = v[index * 4 + 2];
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    // Reads the first corner only, which stands for the whole quad as long as its corners share
    // one colour.
    Color QuadColor(std::size_t index) const { return batch.Vertices()[index * 4].color; }

    InterfaceBatch batch;
};

TEST_F(InterfaceBatchTest, ImagesAreQuadsInPixelsFromTheBottomLeft) {
    Canvas& canvas = AddCanvas("Hud", 0);
    AddImage(canvas.GetTransform(), "Box", {150, 300}, {300, 150}, {1, 0, 0, 1});
    batch.Build(scene, kScreen, nullptr);
    ASSERT_EQ(batch.QuadCount(), 1u);
    // At 2/3 pixel per unit, the corner (150, 300) lands on (100, 200) and the size 300 × 150
    // becomes 200 × 100.
    ExpectRect(QuadRect(0), {100, 200, 200, 100});
    EXPECT_EQ(canvas.ScreenSize(), kScreen);  // set for layout, as the pointer sees it
}

TEST_F(InterfaceBatchTest, FillAmountDrawsTheLeftShareOfTheShape) {
    Canvas& canvas = AddCanvas("Hud", 0);
    Image& bar = AddImage(canvas.GetTransform(), "Bar", {0, 0}, {300, 30}, {1, 1, 1, 1});
    // The name matters: an empty sprite name gives a corner radius of 0, while "Bar" gives rounded
    // corners.
    bar.sprite = "Bar";
    bar.SetFillAmount(0.25f);
    batch.Build(scene, kScreen, nullptr);
    ASSERT_EQ(batch.QuadCount(), 1u);
    // The full bar is 200 × 20 pixels, and a quarter of its width is 50. The half width checked
    // next is still 100, half of the uncut 200.
    ExpectRect(QuadRect(0), {0, 0, 50, 20});
    // The rounded corners belong to the whole bar, not to the cut.
    EXPECT_NEAR(batch.Vertices()[0].halfWidth, 100, 0.01f);
    // An empty bar must add no quad at all, not one of zero width.
    bar.SetFillAmount(0);
    batch.Build(scene, kScreen, nullptr);
    EXPECT_EQ(batch.QuadCount(), 0u);
}

TEST_F(InterfaceBatchTest, CanvasesDrawBySortOrderAndTreesParentFirst) {
    // The canvas with the higher sort order is created first, so drawing in creation order would
    // fail the test.
    Canvas& top = AddCanvas("Windows", 5);
    Canvas& hud = AddCanvas("Hud", 0);
    AddImage(top.GetTransform(), "Window", {0, 0}, {30, 30}, {0, 0, 1, 1});
    Image& panel = AddImage(hud.GetTransform(), "Panel", {0, 0}, {30, 30}, {1, 0, 0, 1});
    AddImage(panel.GetTransform(), "Inside", {0, 0}, {15, 15}, {0, 1, 0, 1});
    AddImage(hud.GetTransform(), "Later", {0, 0}, {15, 15}, {1, 1, 0, 1});
    batch.Build(scene, kScreen, nullptr);
    ASSERT_EQ(batch.QuadCount(), 4u);
    // Expected order: the red panel, its green child, the panel's yellow sibling, and last the
    // blue window from the canvas with sort order 5. Later quads cover earlier ones, so a child
    // has to follow its parent.
    EXPECT_EQ(QuadColor(0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(QuadColor(1), (Color{0, 1, 0, 1}));
    EXPECT_EQ(QuadColor(2), (Color{1, 1, 0, 1}));
    EXPECT_EQ(QuadColor(3), (Color{0, 0, 1, 1}));
}

TEST_F(InterfaceBatchTest, HiddenThingsAreLeftOut) {
    Canvas& hud = AddCanvas("Hud", 0);
    Image& inactive = AddImage(hud.GetTransform(), "Inactive", {0, 0}, {30, 30}, {1, 0, 0, 1});
    // This image is active itself and must vanish only because its parent is inactive.
    AddImage(inactive.GetTransform(), "Under Inactive", {0, 0}, {30, 30}, {1, 0, 0, 1});
    inactive.GetGameObject().SetActive(false);
    AddImage(hud.GetTransform(), "Disabled", {0, 0}, {30, 30}, {1, 0, 0, 1}).SetEnabled(false);
    // Enabled and active, but with an alpha of 0 there is nothing to see, so no quad is spent on
    // it.
    AddImage(hud.GetTransform(), "Clear", {0, 0}, {30, 30}, {1, 0, 0, 0});
    Canvas& off = AddCanvas("Off", 0);
    AddImage(off.GetTransform(), "On Disabled Canvas", {0, 0}, {30, 30}, {1, 0, 0, 1});
    // Only the canvas component is disabled here; its object stays active, and the image below it
    // must still be dropped.
    off.SetEnabled(false);
    AddImage(hud.GetTransform(), "Shown", {0, 0}, {30, 30}, {0, 1, 0, 1});
    batch.Build(scene, kScreen, nullptr);
    // Six images were added, and the green one is the only one without a reason to be hidden.
    ASSERT_EQ(batch.QuadCount(), 1u);
    EXPECT_EQ(QuadColor(0), (Color{0, 1, 0, 1}));
}

// Windows pop in by their scale: the element and its children shrink towards its pivot.
TEST_F(InterfaceBatchTest, TransformScaleShrinksTheElementAndItsChildrenAboutThePivot) {
    Canvas& hud = AddCanvas("Hud", 0);
    Image& window = AddImage(hud.GetTransform(), "Window", {300, 600}, {600, 300}, {1, 1, 1, 1});
    auto* rect = window.GetComponent<RectTransform>();
    // Moving the pivot to the centre changes what anchoredPosition places, so it is set anew: 300
    // + 600 / 2 = 600 and 600 + 300 / 2 = 750 keep the window where it was.
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {600, 750};  // the centre, in units
    AddImage(window.GetTransform(), "Corner", {0, 0}, {60, 60}, {1, 0, 0, 1});
    window.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    batch.Build(scene, kScreen, nullptr);
    ASSERT_EQ(batch.QuadCount(), 2u);
    // Unscaled the window spans 200..600 × 400..600 pixels around (400, 500).
    ExpectRect(QuadRect(0), {300, 450, 200, 100});
    // The child's 60 units are 40 pixels, halved to 20 by the parent's scale. It sat in the
    // window's lower-left corner and must stay there, so it moves with that corner from (200, 400)
    // to (300, 450).
    ExpectRect(QuadRect(1), {300, 450, 20, 20});
}

// A finger covers the button it presses: the press has to show around it, so the whole button
// sinks (its caption too) and darkens until the finger lifts, and only while it answers taps.
TEST_F(InterfaceBatchTest, APressedButtonSinksAndDarkensUntilThePointerIsUp) {
    Canvas& hud = AddCanvas("Hud", 0);
    const Color green{0.2f, 0.8f, 0.4f, 1};
    Image& face = AddImage(hud.GetTransform(), "Play", {300, 600}, {600, 300}, green);
    face.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    face.GetComponent<RectTransform>()->anchoredPosition = {600, 750};
    // The caption covers the whole face, so both quads have the same rectangle at rest and when
    // sunk.
    AddImage(face.GetTransform(), "Caption", {0, 0}, {600, 300}, {0, 0, 0, 1});
    auto& button = face.GetGameObject().AddComponent<Button>();
    const PointerEventData finger{};

    // Rebuilds the batch and checks the resting state: face and caption at full size, the face in
    // its own green. It is called after each sequence of events that should leave the button up.
    auto expectUp = [&](const char* when) {
        batch.Build(scene, kScreen, nullptr);
        ASSERT_EQ(batch.QuadCount(), 2u) << when;
        ExpectRect(QuadRect(0), {200, 400, 400, 200});
        ExpectRect(QuadRect(1), {200, 400, 400, 200});
        EXPECT_EQ(QuadColor(0), green) << when;
    };
    expectUp("before the press");

    button.OnPointerDown(finger);
    batch.Build(scene, kScreen, nullptr);
    ASSERT_EQ(batch.QuadCount(), 2u);
    const float k = InterfaceBatch::kPressedScale;
    // The button's centre is at pixel (400, 500) with half sizes 200 and 100, and sinking scales
    // those about the centre. If k were 0.5, the rectangle would be {300, 450, 200, 100}.
    const Rect sunk{400 - 200 * k, 500 - 100 * k, 400 * k, 200 * k};
    ExpectRect(QuadRect(0), sunk);
    ExpectRect(QuadRect(1), sunk);
    const float shade = InterfaceBatch::kPressedShade;
    // The shade multiplies red, green and blue but leaves alpha at 1, so a pressed button does not
    // turn see-through.
    EXPECT_EQ(QuadColor(0), (Color{green.r * shade, green.g * shade, green.b * shade, 1}));
    EXPECT_EQ(QuadColor(1), (Color{0, 0, 0, 1})) << "only the button's own face darkens";

    // Two fingers on one button: it stays down until the second lifts.
    button.OnPointerDown(finger);
    // Both fingers send the same event data, so what keeps the button down is that one of the two
    // presses has not been matched by a lift.
    button.OnPointerUp(finger);
    batch.Build(scene, kScreen, nullptr);
    ExpectRect(QuadRect(0), sunk);
    button.OnPointerUp(finger);
    expectUp("after the last finger lifted");

    button.OnPointerUp(finger);  // a stray up does not leave it pressed for the next finger
    button.OnPointerDown(finger);
    button.OnPointerUp(finger);
    expectUp("after a stray up and a tap");

    // No lift follows this press: the button must look untouched while the finger is still on it.
    button.interactable = false;
    button.OnPointerDown(finger);
    expectUp("a button that takes no taps");
}

// An empty or unrecognised name falls back to the rounded shape, and a suffix such as "_gray" does
// not change the kind.
TEST(InterfaceShapeKind, FollowsTheSpriteName) {
    const struct {
        const char* sprite;
        float kind;
    } cases[] = {{"", shape_kind::kRounded},
                 {"dot", shape_kind::kRounded},
                 {"triangle", shape_kind::kTriangle},
                 {"triangle_gray", shape_kind::kTriangle},
                 {"dome_gray", shape_kind::kDome},
                 {"outline_round", shape_kind::kOutline},
                 {"outline", shape_kind::kOutline},
                 // Only the start of the name counts: hat picture names hold such words.
                 {"hat_partycone_colored", shape_kind::kRounded},
                 {"hat_dome_gray", shape_kind::kRounded}};
    for (const auto& c : cases) EXPECT_EQ(InterfaceBatch::ShapeKind(c.sprite), c.kind) << c.sprite;
}

TEST_F(InterfaceBatchTest, ShapesCarryTheirKindAndGlyphsAreText) {
    Canvas& hud = AddCanvas("Hud", 0);
    AddImage(hud.GetTransform(), "Spike", {0, 0}, {60, 60}, {1, 1, 1, 1}).sprite = "triangle";
    AddImage(hud.GetTransform(), "Plain", {0, 0}, {60, 60}, {1, 1, 1, 1});
    batch.Build(scene, kScreen, nullptr);
    ASSERT_EQ(batch.QuadCount(), 2u);
    // The kind is stored in each vertex, so all four corners of both quads are checked: vertices 0
    // to 3 are the spike, 4 to 7 the plain image.
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(batch.Vertices()[corner].textured, shape_kind::kTriangle);
        EXPECT_EQ(batch.Vertices()[4 + corner].textured, shape_kind::kRounded);
    }
}

struct RadiusCase {
    const char* sprite;
    float radius;
};

// Locked hats show their "_gray" picture: the same colour, in grey.
TEST(InterfaceSpriteColor, GraySpritesDrawTheColourInGrey) {
    const Color gold{1, 0.8f, 0.2f, 0.9f};
    // The weighted sum is 0.2126 + 0.57216 + 0.01444 = 0.7992, and three quarters of it is about
    // 0.599. All three channels take that value, while alpha keeps its 0.9.
    const float grey = 0.75f * (0.2126f + 0.7152f * 0.8f + 0.0722f * 0.2f);
    EXPECT_EQ(InterfaceBatch::SpriteColor("hat_cap_gray", gold), (Color{grey, grey, grey, 0.9f}));
    // Only a name that ends in "_gray" is turned grey; the word at the start or in the middle
    // leaves the colour as it is.
    for (const char* kept : {"hat_cap_colored", "", "gray_panel", "hat_gray_colored"}) {
        EXPECT_EQ(InterfaceBatch::SpriteColor(kept, gold), gold) << kept;
    }
}

TEST(InterfaceCornerRadius, FollowsTheSpriteName) {
    const RadiusCase cases[] = {{"", 0},           {"Circle", 20}, {"RoundButton", 20},
                                {"coin_icon", 20}, {"KNOB", 20},   {"Window", 6},
                                {"Bar", 6}};
    // With sides of 100 and 20, the round names get the whole smaller value, 20, the other names
    // get 6, and an empty name keeps square corners.
    for (const RadiusCase& c : cases) {
        EXPECT_EQ(InterfaceBatch::CornerRadius(c.sprite, 100, 20), c.radius) << c.sprite;
    }
    // The smaller side is fifteen times that of the cases above, yet the radius is only 12, so
    // large panels keep modest corners.
    EXPECT_EQ(InterfaceBatch::CornerRadius("Panel", 300, 300), 12);  // capped
}

TEST_F(InterfaceBatchTest, TextIsAQuadPerVisibleGlyphInItsColour) {
    FontAtlas font;
    std::string error;
    // The font comes from the machine, so a failed load skips the test.
    if (!font.Load(FontAtlas::kDefaultFont, error)) GTEST_SKIP() << error;
    Canvas& hud = AddCanvas("Hud", 0);
    GameObject& object = scene.CreateObject("Label", &hud.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {600, 120};
    auto& text = object.AddComponent<Text>();
    text.text = "GO GO";
    text.fontSize = 60;
    text.color = {1, 1, 0, 1};
    batch.Build(scene, kScreen, &font);
    // "GO GO" has five characters, but the space has nothing to draw and yields no quad.
    ASSERT_EQ(batch.QuadCount(), 4u);
    for (const InterfaceVertex& v : batch.Vertices()) {
        // Glyph vertices carry 1 in the same field that holds the shape kind for images.
        EXPECT_EQ(v.textured, 1);
        EXPECT_EQ(v.color, text.color);
    }
    batch.Build(scene, kScreen, nullptr);
    EXPECT_EQ(batch.QuadCount(), 0u);  // no font, no text
}

}  // namespace
}  // namespace sizeway
