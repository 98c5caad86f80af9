// The shipped interface on the screens people hold: phones in portrait and landscape, a tablet,
// laptop and desktop windows, and a notched phone. On each, every element the HUD and each window
// show lies on the screen (inside the safe area where the screen has one), and the smallest text
// stays readable. The rectangles are the ones the renderer draws and the input hit-tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/load/SceneLoader.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/Graphic.h"
#include "core/ui/Image.h"
#include "core/ui/RectTransform.h"
#include "core/ui/SafeArea.h"
#include "core/ui/Text.h"
#include "game/GameRegistry.h"
#include "support/CaseName.h"

namespace sizeway {
namespace {

struct Screen {
    const char* name;
    Vector2 pixels;
    /// Insets from the left, bottom, right and top edges (a notch, rounded corners).
    float left = 0, bottom = 0, right = 0, top = 0;
    /// Device pixels per CSS pixel.
    float pixelRatio = 1;
};

const Screen kScreens[] = {
    {"Phone360x640", {360, 640}},
    {"Phone390x844", {390, 844}},
    {"Tablet768x1024", {768, 1024}},
    {"PhoneLandscape844x390", {844, 390}},
    {"Laptop1366x768", {1366, 768}},
    {"Desktop1920x1080", {1920, 1080}},
    {"NotchedPhone1170x2532", {1170, 2532}, 0, 102, 0, 141, 3},
    {"NotchedLandscape2532x1170", {2532, 1170}, 141, 63, 141, 0, 3},
};

// The text height, in CSS pixels, below which a line is hard to read on a phone held at arm's
// length.
constexpr float kSmallestReadableText = 11;

std::string ScenePath() {
    const char* assets = std::getenv("SIZEWAY_ASSETS");
    return std::string(assets ? assets : "assets") + "/scene.json";
}

class ScreenLayoutTest : public ::testing::TestWithParam<Screen> {
  protected:
    static void SetUpTestSuite() {
        types_ = new TypeRegistry();
        RegisterAllTypes(*types_);
        scene_ = new Scene();
        std::vector<std::string> errors;
        loaded_ = SceneLoader(*types_).LoadFile(*scene_, ScenePath(), errors, LoadMode::Check);
        for (const std::string& e : errors) ADD_FAILURE() << e;
        if (!loaded_) return;
        // Each window's look, laid under the layer the windows open in.
        GameObject* layer = scene_->Find("Window Layer", true);
        for (Transform* root : std::vector<Transform*>(scene_->TemplateRoots())) {
            const std::string& name = root->GetGameObject().Name();
            if (layer && name.size() > 7 && name.ends_with(" Visual"))
                windows_.push_back(
                    &scene_->Instantiate(root->GetGameObject(), &layer->GetTransform()));
        }
    }
    static void TearDownTestSuite() {
        delete scene_;
        delete types_;
        windows_.clear();
    }

    void SetUp() override {
        ASSERT_TRUE(loaded_) << ScenePath() << " does not load";
        canvas_ = scene_->Find("Canvas", true)->GetComponent<Canvas>();
        ASSERT_NE(canvas_, nullptr);
        const Screen& screen = GetParam();
        canvas_->SetScreenSize(screen.pixels);
        canvas_->SetSafeArea({screen.left, screen.bottom,
                              screen.pixels.x - screen.left - screen.right,
                              screen.pixels.y - screen.bottom - screen.top});
        std::vector<SafeArea*> areas;
        canvas_->GetGameObject().GetComponentsInChildren(areas, true);
        for (SafeArea* area : areas) area->Apply();
    }

    /// The safe area in canvas units.
    Rect SafeRect() const {
        const Rect safe = canvas_->SafeArea();
        const float scale = canvas_->ScaleFactor();
        return {safe.x / scale, safe.y / scale, safe.width / scale, safe.height / scale};
    }

    /// Every shown element below `root`: each text, button and picture that is drawn, not the
    /// invisible layers that only stretch over the screen.
    static std::vector<const RectTransform*> Shown(const GameObject& root) {
        std::vector<Graphic*> graphics;
        root.GetComponentsInChildren(graphics, true);
        std::vector<const RectTransform*> shown;
        for (const Graphic* graphic : graphics) {
            const GameObject& object = graphic->GetGameObject();
            if (graphic->color.a <= 0 && !object.GetComponent<Button>()) continue;
            if (const auto* rect = object.GetComponent<RectTransform>()) {
                if (rect->anchorMin.x == 0 && rect->anchorMax.x == 1 && rect->anchorMin.y == 0 &&
                    rect->anchorMax.y == 1)
                    continue;  // a backdrop over the whole screen or its parent
                shown.push_back(rect);
            }
        }
        return shown;
    }

    static void ExpectInside(const std::vector<const RectTransform*>& shown, Rect area,
                             const char* where) {
        constexpr float kSlack = 0.5f;
        for (const RectTransform* rect : shown) {
            const Rect r = rect->CanvasRect();
            const bool inside = r.x >= area.x - kSlack && r.y >= area.y - kSlack &&
                                r.x + r.width <= area.x + area.width + kSlack &&
                                r.y + r.height <= area.y + area.height + kSlack;
            EXPECT_TRUE(inside) << where << ": " << rect->GetGameObject().Name() << " at (" << r.x
                                << ", " << r.y << ") size " << r.width << " x " << r.height
                                << " leaves (" << area.x << ", " << area.y << ") size "
                                << area.width << " x " << area.height;
        }
    }

    static TypeRegistry* types_;
    static Scene* scene_;
    static bool loaded_;
    static std::vector<GameObject*> windows_;
    Canvas* canvas_ = nullptr;
};

TypeRegistry* ScreenLayoutTest::types_ = nullptr;
Scene* ScreenLayoutTest::scene_ = nullptr;
bool ScreenLayoutTest::loaded_ = false;
std::vector<GameObject*> ScreenLayoutTest::windows_;

TEST_P(ScreenLayoutTest, TheHudLiesOnTheSafeAreaAndHangsFromItsTopEdge) {
    GameObject* hud = scene_->Find("HUD", true);
    ASSERT_NE(hud, nullptr);
    const std::vector<const RectTransform*> shown = Shown(*hud);
    ASSERT_GE(shown.size(), 6u);
    ExpectInside(shown, SafeRect(), "HUD");
    const GameObject* bar = scene_->Find("Top Bar", true);
    ASSERT_NE(bar, nullptr);
    const Rect top = bar->GetComponent<RectTransform>()->CanvasRect();
    const Rect safe = SafeRect();
    EXPECT_NEAR(top.y + top.height, safe.y + safe.height, 0.5f) << "the top bar touches the top";
}

TEST_P(ScreenLayoutTest, EveryWindowFitsTheScreen) {
    ASSERT_EQ(windows_.size(), 5u) << "start, complete, restart, hats and settings";
    const Rect screen = canvas_->CanvasRect();
    for (const GameObject* window : windows_) {
        const std::vector<const RectTransform*> shown = Shown(*window);
        ASSERT_FALSE(shown.empty());
        ExpectInside(shown, screen, window->Name().c_str());
    }
}

TEST_P(ScreenLayoutTest, TheSmallestTextStaysReadable) {
    std::vector<Text*> texts;
    canvas_->GetGameObject().GetComponentsInChildren(texts, true);
    for (const GameObject* window : windows_) window->GetComponentsInChildren(texts, true);
    ASSERT_FALSE(texts.empty());
    const Text* smallest =
        *std::min_element(texts.begin(), texts.end(),
                          [](const Text* a, const Text* b) { return a->fontSize < b->fontSize; });
    EXPECT_GE(smallest->fontSize * canvas_->ScaleFactor() / GetParam().pixelRatio,
              kSmallestReadableText)
        << smallest->GetGameObject().Name() << " at " << smallest->fontSize << " units";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(kScreens),
                         testing::CaseName());

}  // namespace
}  // namespace sizeway
