// The hat screen of the shipped game in the desktop window, after the perfect player has won
// three levels: every cell shows its own hat, the locked ones in grey and the opened one in its
// model's colour. The race part runs without a window; the same scene then goes on in the window,
// where a tap on HATS opens the screen and the last frame is read back. Needs a display (a
// virtual one under xvfb-run will do); without one it skips.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "app/Application.h"
#include "app/players/PerfectPlayer.h"
#include "app/run/GameTurn.h"
#include "core/base/Log.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/render/MeshRenderer.h"
#include "core/ui/Canvas.h"
#include "core/ui/InterfaceInput.h"
#include "core/ui/RectTransform.h"
#include "game/GameRegistry.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "support/TempDirectory.h"
#include "ui/HatVisual.h"
#include "ui/WindowBase.h"

namespace sizeway {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;

struct Rgb {
    int r, g, b;
};

WindowBase* WindowNamed(Scene& scene, const char* name) {
    GameObject* object = scene.Find(name, true);
    return object ? object->GetComponent<WindowBase>() : nullptr;
}

Button* ButtonNamed(const WindowBase& window, const std::string& name) {
    if (!window.windowObject) return nullptr;
    for (Button* button : window.windowObject->GetComponentsInChildren<Button>(true)) {
        if (button->GetGameObject().Name() == name) return button;
    }
    return nullptr;
}

// A cell's picture as pixels, row by row from the top of its rectangle.
struct CellPixels {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
};

TEST(WindowRaceTest, TheHatScreenAfterThreeWonLevelsShowsNineDistinctHatsOneInColour) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    testing::TempDirectory data("window-hats");
    Storage storage(data.Path());
    Preferences preferences(data / "prefs.json");
    LogCapture quiet;
    Scene scene;
    scene.SetStorage(&storage);
    scene.SetPreferences(&preferences);
    std::ostringstream err;
    ASSERT_EQ(LoadGameScene(scene, AllTypes(), DefaultScenePath(), {}, err), 0) << err.str();
    InterfaceInput input(scene);
    WindowBase* start = WindowNamed(scene, "StartLevelWindow");
    WindowBase* hats = WindowNamed(scene, "SelectHatWindow");
    ASSERT_TRUE(start && hats);

    // Three won levels: the fourth level's start window comes up after three complete windows,
    // each of which applied its level's hat step.
    PerfectPlayer player;
    auto wins = [&quiet] {
        return std::count_if(quiet.Lines().begin(), quiet.Lines().end(), [](const std::string& l) {
            return l.rfind("SDK LEVEL COMPLETE", 0) == 0;
        });
    };
    for (int frame = 0; frame < 4 * 120 * 60; ++frame) {
        if (wins() == 3 && start->GetState() == WindowState::Open) break;
        player.BeforeFrame(scene, input);
        input.Dispatch();
        scene.RunFrame(kFrame);
    }
    ASSERT_EQ(wins(), 3) << "the perfect player wins three levels";
    ASSERT_EQ(start->GetState(), WindowState::Open);

    SdlFrontEnd window(kWidth, kHeight);
    std::string error;
    if (!window.Open(error)) {
        if (error == "no display is available") GTEST_SKIP() << error;
        FAIL() << error;
    }
    const std::string shot = (data / "hats.png").string();
    // HATS tapped on the second turn (the first hands the window's size to the canvas); the
    // screen has come up fully well before the last of the frames.
    int turn = 0;
    Vector2 tap;
    auto hook = [&](Scene&, InterfaceInput& pointer) {
        ++turn;
        if (turn == 2) {
            Button* button = ButtonNamed(*start, "HatsButton");
            pointer.HitTest(pointer.ScreenSize() * 0.5f);
            if (button && AutomaticPlayer::ButtonCentre(*button, tap)) pointer.PointerDown(0, tap);
        }
        if (turn == 3) pointer.PointerUp(0, tap);
    };
    ASSERT_TRUE(PlayToEnd(window, scene, input, {90, shot, hook}, error)) << error;
    window.Close();
    ASSERT_EQ(hats->GetState(), WindowState::Open) << "the tap on HATS opened the hat screen";

    int width = 0, height = 0, channels = 0;
    stbi_uc* data8 = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(data8, nullptr);
    std::vector<uint8_t> image(data8, data8 + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(data8);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);

    // Each cell's picture rectangle, in screen pixels, read from the window that is shown.
    std::vector<HatVisual*> cells = hats->windowObject->GetComponentsInChildren<HatVisual>();
    ASSERT_EQ(cells.size(), 9u);
    std::vector<CellPixels> pictures;
    for (HatVisual* cell : cells) {
        ASSERT_TRUE(cell->currentImage && cell->hat);
        const auto* rect = cell->currentImage->GetComponent<RectTransform>();
        const float scale = rect->GetCanvas()->ScaleFactor();
        const Rect area = rect->CanvasRect();
        const int x0 = static_cast<int>(area.x * scale) + 1;
        const int x1 = static_cast<int>((area.x + area.width) * scale) - 1;
        const int top = kHeight - static_cast<int>((area.y + area.height) * scale) + 1;
        const int bottom = kHeight - static_cast<int>(area.y * scale) - 1;
        ASSERT_TRUE(x0 >= 0 && x1 <= kWidth && top >= 0 && bottom <= kHeight && x1 > x0);
        CellPixels picture;
        picture.width = x1 - x0;
        picture.height = bottom - top;
        for (int y = top; y < bottom; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 3;
                picture.pixels.push_back({image[i], image[i + 1], image[i + 2]});
            }
        }
        pictures.push_back(std::move(picture));
    }

    // No two cells alike: the mean difference per channel between any two is clear.
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            const std::size_t n = std::min(pictures[a].pixels.size(), pictures[b].pixels.size());
            double difference = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const Rgb p = pictures[a].pixels[i], q = pictures[b].pixels[i];
                difference += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
            EXPECT_GT(difference / (3.0 * static_cast<double>(n)), 2.0)
                << "cells " << a + 1 << " and " << b + 1 << " look alike";
        }
    }

    // Locked cells hold no coloured pixel; the open one shows its model's own colour.
    int open = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const Hat& hat = *cells[c]->hat;
        int coloured = 0, ownColour = 0;
        Rgb own{-1000, -1000, -1000};
        if (hat.hatTemplate) {
            auto* mesh = hat.hatTemplate->GetComponentInChildren<MeshRenderer>(true);
            if (mesh && mesh->DrawnMaterial()) {
                const Color colour = mesh->DrawnMaterial()->color;
                own = {static_cast<int>(colour.r * 255 + 0.5f),
                       static_cast<int>(colour.g * 255 + 0.5f),
                       static_cast<int>(colour.b * 255 + 0.5f)};
            }
        }
        for (const Rgb& p : pictures[c].pixels) {
            const int spread = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
            if (spread > 60) ++coloured;
            if (std::abs(p.r - own.r) <= 24 && std::abs(p.g - own.g) <= 24 &&
                std::abs(p.b - own.b) <= 24)
                ++ownColour;
        }
        const int area = static_cast<int>(pictures[c].pixels.size());
        if (hat.GetIsOpened()) {
            ++open;
            EXPECT_GT(ownColour, area / 10) << hat.GetName() << " is drawn in its model's colour";
        } else {
            EXPECT_EQ(coloured, 0) << hat.GetName() << " is locked and drawn in grey";
        }
    }
    EXPECT_EQ(open, 1) << "three won levels open one hat";
}

}  // namespace
}  // namespace sizeway
