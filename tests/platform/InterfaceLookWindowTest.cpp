// What the shipped interface looks like in the desktop window, read back from its pixels: a
// button held down is drawn sunk and darker, each settings switch reads on or off by where its
// white knob is and by its colour, and the level-complete window fills the earned hat's own
// picture in colour from the left. Needs a display (a virtual one under xvfb-run will do);
// without one it skips.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "app/Application.h"
#include "app/players/AutomaticPlayer.h"
#include "app/run/GameTurn.h"
#include "core/base/Log.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/ui/Canvas.h"
#include "core/ui/InterfaceInput.h"
#include "core/ui/RectTransform.h"
#include "game/GameRegistry.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "support/TempDirectory.h"
#include "ui/SettingsWindow.h"
#include "ui/UIHatController.h"
#include "ui/WindowsManager.h"

namespace sizeway {
namespace {

// The picture saved from the window must have exactly this size: At finds a pixel with kWidth and
// BoxOf flips rows with kHeight, so Capture turns away a picture of any other size.
constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFinger = 0;

// Channels run from 0 to 255. Sum serves as brightness, up to 765, and Spread as strength of
// colour: a grey such as (200, 200, 190) spreads by 10, a green such as (40, 180, 60) by 140.
struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
    int Spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

// A rectangle of screen pixels, rows counted from the top as the picture stores them.
struct PixelBox {
    int x0, y0, x1, y1;
    int MidX() const { return (x0 + x1) / 2; }
    int MidY() const { return (y0 + y1) / 2; }
};

// One test's scene, input and window together. Load comes first, then OpenWindow, and only then
// Capture or Tap; At reads whatever picture the last successful Capture left behind.
class InterfaceLook {
  public:
    InterfaceLook() : storage_(data_.Path()), preferences_(data_ / "prefs.json") {}

    // Loads the shipped scene and runs it without a window until the start window is open.
    bool Load(std::string& error) {
        // Storage and preferences are handed over before the scene loads, so that loading already
        // finds them, and both keep their files in this object's own temporary directory.
        scene_.SetStorage(&storage_);
        scene_.SetPreferences(&preferences_);
        std::ostringstream err;
        if (LoadGameScene(scene_, AllTypes(), DefaultScenePath(), {}, err) != 0) {
            error = err.str();
            return false;
        }
        return WaitOpen("StartLevelWindow");
    }
    bool OpenWindow(std::string& error) {
        if (window_.Open(error)) return true;
        return false;
    }
    WindowBase* Window(const char* name) {
        GameObject* object = scene_.Find(name, true);
        return object ? object->GetComponent<WindowBase>() : nullptr;
    }
    // Runs scene frames without drawing them until the window's state is Open, for at most 240
    // frames, or 4 seconds of scene time at 1/60 each. A window that is already open costs no
    // frame, and one that cannot be found gives false at once.
    bool WaitOpen(const char* name) {
        WindowBase* window = Window(name);
        for (int i = 0; window && i < 240 && window->GetState() != WindowState::Open; ++i) {
            input_.Dispatch();
            scene_.RunFrame(kFrame);
        }
        return window && window->GetState() == WindowState::Open;
    }
    // Searches below the window's windowObject and gives the first button of that name. A missing
    // window, a window without a windowObject and an unknown name all give null, which the tests
    // assert on before using the button.
    Button* ButtonIn(const char* windowName, const std::string& name) {
        WindowBase* window = Window(windowName);
        if (!window || !window->windowObject) return nullptr;
        for (Button* button : window->windowObject->GetComponentsInChildren<Button>(true)) {
            if (button->GetGameObject().Name() == name) return button;
        }
        return nullptr;
    }
    // Runs `frames` window frames, `hook` before each, and reads the last one's picture.
    bool Capture(int frames, std::function<void(Scene&, InterfaceInput&)> hook,
                 std::string& error) {
        const std::string shot = (data_ / "look.png").string();
        if (!PlayToEnd(window_, scene_, input_, {frames, shot, std::move(hook)}, error))
            return false;
        int width = 0, height = 0, channels = 0;
        // The last argument makes stb_image deliver three bytes a pixel whatever the file holds,
        // which the copy below and At both count on.
        stbi_uc* bytes = stbi_load(shot.c_str(), &width, &height, &channels, 3);
        if (!bytes || width != kWidth || height != kHeight) {
            error = "the picture was not saved at the window's size";
            if (bytes) stbi_image_free(bytes);
            return false;
        }
        // Each capture replaces the picture before it, so a test that compares two states must
        // take its readings of the first before capturing the second.
        pixels_.assign(bytes, bytes + static_cast<std::size_t>(width) * height * 3);
        stbi_image_free(bytes);
        return true;
    }
    // Taps the centre of `button` within one capture: down on the first turn, up on the second.
    bool Tap(Button* button, std::string& error) {
        // Both live outside the hook because they must last from turn to turn: the release on turn
        // 2 happens at the point found on turn 1. The third frame has no pointer event, so the
        // picture is read after the release. The result tells only whether the capture worked, so
        // callers check the tap's effect themselves.
        Vector2 point;
        int turn = 0;
        return Capture(
            3,
            [&](Scene&, InterfaceInput& pointer) {
                ++turn;
                pointer.HitTest(pointer.ScreenSize() * 0.5f);
                if (turn == 1 && AutomaticPlayer::ButtonCentre(*button, point))
                    pointer.PointerDown(kFinger, point);
                if (turn == 2) pointer.PointerUp(kFinger, point);
            },
            error);
    }
    Rgb At(int x, int y) const {
        // Pixels lie row after row, three bytes each: x = 2, y = 1 starts at byte (360 + 2) * 3 =
        // 1086. Nothing is checked here, so a picture must have been captured and the point must
        // lie inside it.
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Turns an element's canvas rectangle, measured from the bottom, into pixel rows counted from
    // the top, so its upper edge becomes y0. At scale 0.5, an area with y = 100 and height 40
    // spans 50 to 70 pixels from the bottom and gives rows 570 to 590. The element needs a
    // RectTransform under a canvas.
    static PixelBox BoxOf(const GameObject& element) {
        const auto* rect = element.GetComponent<RectTransform>();
        const float scale = rect->GetCanvas()->ScaleFactor();
        const Rect area = rect->CanvasRect();
        return {static_cast<int>(area.x * scale),
                kHeight - static_cast<int>((area.y + area.height) * scale),
                static_cast<int>((area.x + area.width) * scale),
                kHeight - static_cast<int>(area.y * scale)};
    }

    Scene& GetScene() { return scene_; }
    InterfaceInput& Input() { return input_; }
    SdlFrontEnd& Front() { return window_; }

  private:
    // Must stay the first member: storage_ and preferences_ are built from its path, and members
    // are built in the order they are declared and destroyed in reverse, so the directory outlives
    // its users.
    testing::TempDirectory data_{"window-look"};
    Storage storage_;
    Preferences preferences_;
    LogCapture quiet_;
    Scene scene_;
    InterfaceInput input_{scene_};
    SdlFrontEnd window_{kWidth, kHeight};
    std::vector<uint8_t> pixels_;
};

// This is a macro and not a function because GTEST_SKIP and the fatal assertions return only from
// the function they stand in, and here that has to be the test itself. The inner braces keep its
// `error` apart from the one each test declares. The skip after OpenWindow depends on the exact
// text of the error.
#define OPEN_LOOK(look)                                                                           \
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display"; \
    InterfaceLook look;                                                                           \
    {                                                                                             \
        std::string error;                                                                        \
        ASSERT_TRUE(look.Load(error)) << error;                                                   \
        if (!look.OpenWindow(error)) {                                                            \
            if (error == "no display is available") GTEST_SKIP() << error;                        \
            FAIL() << error;                                                                      \
        }                                                                                         \
    }

TEST(WindowRaceTest, AHeldButtonIsDrawnSunkAndDarker) {
    OPEN_LOOK(look);
    std::string error;
    Button* play = look.ButtonIn("StartLevelWindow", "PlayButton");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(look.Capture(3, {}, error)) << error;
    const PixelBox box = InterfaceLook::BoxOf(play->GetGameObject());
    // Just inside the button's left end, on its middle row, and a caption-free spot near it.
    const int edgeX = box.x0 + 3, innerX = box.x0 + (box.x1 - box.x0) / 5, row = box.MidY();
    const Rgb edgeUp = look.At(edgeX, row), innerUp = look.At(innerX, row);

    Vector2 point;
    ASSERT_TRUE(look.Capture(
        3,
        [&](Scene&, InterfaceInput& pointer) {
            pointer.HitTest(pointer.ScreenSize() * 0.5f);
            // Pressing only while the button is not yet pressed sends a single down, and no up
            // ever follows, so the button is still held in the last frame, the one whose picture
            // is read.
            if (!play->IsPressed() && AutomaticPlayer::ButtonCentre(*play, point))
                pointer.PointerDown(kFinger, point);
        },
        error))
        << error;
    ASSERT_TRUE(play->IsPressed());
    // These are the same two pixels as before, from the box measured while the button was up. A
    // button that shrinks when pressed leaves the edge pixel to whatever is drawn behind it, while
    // the inner pixel still shows its face.
    const Rgb edgeDown = look.At(edgeX, row), innerDown = look.At(innerX, row);
    EXPECT_GT(edgeUp.g, edgeUp.r + 60) << "the green button reaches its edge when up";
    EXPECT_LT(edgeDown.g, edgeUp.g - 60) << "and has drawn back from it when pressed";
    EXPECT_LT(innerDown.Sum(), innerUp.Sum() - 60) << "the pressed face is darker";
    EXPECT_GT(innerDown.g, innerDown.r + 30) << "and still green";
}

TEST(WindowRaceTest, EachSwitchReadsOnOrOffByItsKnobAndColour) {
    OPEN_LOOK(look);
    std::string error;
    Button* gear = look.ButtonIn("StartLevelWindow", "SettingsButton");
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(look.Tap(gear, error)) << error;
    ASSERT_TRUE(look.WaitOpen("SettingsWindow"));
    Button* sound = look.ButtonIn("SettingsWindow", "SoundButton");
    Button* haptic = look.ButtonIn("SettingsWindow", "HapticButton");
    ASSERT_TRUE(sound && haptic);

    struct Reading {
        Rgb left, right;
    };
    // Reads one pixel near each end of the switch on its middle row, a tenth of the width in: a
    // switch from x = 50 to 150 is read at 60 and 140. The values come from the latest capture.
    auto read = [&](Button* which) {
        const PixelBox box = InterfaceLook::BoxOf(which->GetGameObject());
        const int inset = (box.x1 - box.x0) / 10;
        return Reading{look.At(box.x0 + inset, box.MidY()), look.At(box.x1 - inset, box.MidY())};
    };
    // The three classes cannot overlap: white needs a sum above 660 while grey stops below 600,
    // and green needs a spread above 80 while grey stays below 40.
    auto white = [](Rgb p) { return p.r > 220 && p.g > 220 && p.b > 220; };
    auto green = [](Rgb p) { return p.g > p.r + 80 && p.g > p.b + 40; };
    auto grey = [](Rgb p) { return p.Spread() < 40 && p.Sum() > 200 && p.Sum() < 600; };

    ASSERT_TRUE(look.Capture(3, {}, error)) << error;
    for (Button* on : {sound, haptic}) {
        const Reading r = read(on);
        EXPECT_TRUE(white(r.right)) << "an on switch has its knob at the right";
        EXPECT_TRUE(green(r.left)) << "and shows green beside it";
    }
    ASSERT_TRUE(look.Tap(sound, error)) << error;
    // Twenty more frames follow the tap so that the switch has settled in its new place before the
    // picture is read.
    ASSERT_TRUE(look.Capture(20, {}, error)) << error;
    const Reading off = read(sound), still = read(haptic);
    EXPECT_TRUE(white(off.left)) << "an off switch has its knob at the left";
    EXPECT_TRUE(grey(off.right)) << "and shows grey beside it";
    EXPECT_TRUE(white(still.right) && green(still.left)) << "the other switch stays on";
}

TEST(WindowRaceTest, TheCompleteWindowFillsTheEarnedHatsPictureFromTheLeft) {
    OPEN_LOOK(look);
    std::string error;
    Scene& scene = look.GetScene();
    GameObject* windows = scene.Find("Windows", true);
    auto* manager = windows ? windows->GetComponent<WindowsManager>() : nullptr;
    ASSERT_NE(manager, nullptr);
    // After a won race the start window has long closed (at PLAY); here it is only set aside,
    // so the manager takes the complete window at once and the race need not be played.
    manager->currentWindow = nullptr;
    manager->OpenWindow("CompleteLevelWindow", std::vector<FieldConnector>{{"CoinsField", "30"}});
    ASSERT_TRUE(look.WaitOpen("CompleteLevelWindow"));
    WindowBase* complete = look.Window("CompleteLevelWindow");
    UIHatController* widget = complete->windowObject->GetComponentInChildren<UIHatController>();
    ASSERT_TRUE(widget && widget->grayHatUI && widget->currentHat);
    // A first level's step: about a third of the first hat.
    ASSERT_TRUE(look.Capture(90, {}, error)) << error;
    // The fill must stay short of half, since the pixel count below splits the hat at its middle
    // and expects no colour to the right, and it must be past a fifth so that there is colour to
    // find on the left.
    ASSERT_LT(widget->hatFiller->FillAmount(), 0.5f);
    ASSERT_GT(widget->hatFiller->FillAmount(), 0.2f);

    const PixelBox box = InterfaceLook::BoxOf(widget->grayHatUI->GetGameObject());
    int colouredLeft = 0, colouredRight = 0, greyRight = 0;
    const int split = box.x0 + (box.x1 - box.x0) / 2;
    // A margin of one pixel is left out on every side, because BoxOf cuts fractions off and the
    // outermost pixels may belong partly to what surrounds the hat.
    for (int y = box.y0 + 1; y < box.y1 - 1; ++y) {
        for (int x = box.x0 + 1; x < box.x1 - 1; ++x) {
            const Rgb p = look.At(x, y);
            // Spreads from 12 to 60 count neither as coloured nor as grey, so blended pixels do
            // not decide the outcome. The sum above 150 also keeps dark pixels out of the grey
            // count: (45, 45, 45) adds up to only 135.
            if (p.Spread() > 60) ++(x < split ? colouredLeft : colouredRight);
            if (x >= split && p.Spread() < 12 && p.Sum() > 150) ++greyRight;
        }
    }
    EXPECT_GT(colouredLeft, 30) << "the filled share shows the hat in its colour";
    EXPECT_EQ(colouredRight, 0) << "the rest of the hat is still grey";
    EXPECT_GT(greyRight, 30) << "and drawn, in grey";
}

}  // namespace
}  // namespace sizeway
