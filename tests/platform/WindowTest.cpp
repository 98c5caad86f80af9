// The desktop window end to end: the demo scene drawn by the GLES3 renderer and read back, and a
// mouse click that reaches a button. Needs a display (a virtual one under xvfb-run will do);
// without one these tests skip.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/run/GameTurn.h"
#include "core/load/SceneLoader.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "core/ui/Button.h"
#include "core/ui/InterfaceInput.h"
#include "game/GameRegistry.h"
#include "platform/gl/GlProgram.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace sizeway {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

struct Pixel {
    int r, g, b;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            GTEST_SKIP() << "no display";
        }
        TypeRegistry types;
        RegisterAllTypes(types);
        SceneLoader loader(types);
        std::vector<std::string> errors;
        const auto file = std::filesystem::path(__FILE__).parent_path() / "demo-scene.json";
        ASSERT_TRUE(loader.LoadFile(*scene, file.string(), errors)) << errors.front();
        std::string error;
        if (!window.Open(error)) {
            if (error == "no display is available") GTEST_SKIP() << error;
            FAIL() << error;
        }
        shot = std::filesystem::temp_directory_path() /
               ("sizeway-window-" + std::to_string(::getpid()) + ".png");
    }
    void TearDown() override {
        window.Close();
        std::filesystem::remove(shot);
    }

    // Runs `frames` frames and keeps the last one's picture.
    void RunAndCapture(long frames, std::function<void(Scene&, InterfaceInput&)> hook = {}) {
        std::string error;
        ASSERT_TRUE(
            PlayToEnd(window, *scene, input, {frames, shot.string(), std::move(hook)}, error))
            << error;
        int width = 0, height = 0, channels = 0;
        stbi_uc* data = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
        ASSERT_NE(data, nullptr);
        pixels.assign(data, data + static_cast<std::size_t>(width) * height * 3);
        stbi_image_free(data);
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
    }
    // The colour at column x, row y counted from the top.
    Pixel At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static bool Near(Pixel p, Pixel q, int tolerance = 12) {
        return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
               std::abs(p.b - q.b) <= tolerance;
    }

    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    InterfaceInput input{*scene};
    SdlFrontEnd window{kWidth, kHeight};
    std::filesystem::path shot;
    std::vector<uint8_t> pixels;
};

// The canvas is 1080 × 1920 units on 360 × 640 pixels: a third of a pixel per unit.
TEST_F(WindowTest, DrawsTheSceneAndTheInterfaceOverIt) {
    RunAndCapture(3);
    const Pixel sky{140, 199, 242};
    EXPECT_TRUE(Near(At(5, 300), sky));
    // The bar's filled part (yellow) and its empty part (dark over the sky), 120 units down.
    EXPECT_TRUE(Near(At(100, 40), {255, 204, 51}));
    Pixel empty = At(300, 40);
    EXPECT_LT(empty.r + empty.g + empty.b, sky.r + sky.g + sky.b - 150);
    // The green play button 200 units up from the bottom, with white text on it.
    EXPECT_TRUE(Near(At(120, kHeight - 67), {46, 184, 114}));
    int white = 0;
    for (int x = 140; x < 220; ++x) {
        Pixel p = At(x, kHeight - 67);
        if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
    EXPECT_GT(white, 5);
    // The road under the shapes is darker than the sky; the red box stands on it at the left.
    Pixel road = At(180, 560);
    EXPECT_LT(road.r + road.g + road.b, sky.r + sky.g + sky.b - 100);
    Pixel box = At(75, 350);
    EXPECT_GT(box.r, box.g + 60);
    EXPECT_GT(box.r, box.b + 60);
}

TEST_F(WindowTest, AMouseClickReachesTheButtonUnderIt) {
    Button* play = scene->Find("Play")->GetComponent<Button>();
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    // Window coordinates count from the top-left.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = 180;
        event.button.y = kHeight - 67;
        SDL_PushEvent(&event);
    }
    RunAndCapture(2);
    EXPECT_EQ(clicks, 1);
}

// An automatic player acts through the same pointer events, queued before each dispatch.
TEST_F(WindowTest, AnAutomaticPlayerPressesThroughTheFrameHook) {
    Button* play = scene->Find("Play")->GetComponent<Button>();
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    int turns = 0;
    RunAndCapture(4, [&](Scene&, InterfaceInput& pointer) {
        // Pixels from the bottom-left, on the button; a press in one turn, the release in the next.
        if (turns == 1) pointer.PointerDown(0, {180, 67});
        if (turns == 2) pointer.PointerUp(0, {180, 67});
        ++turns;
    });
    EXPECT_EQ(turns, 4);
    EXPECT_EQ(clicks, 1);
}

// The programs compile while the renderer does other work and are waited for last; what went
// wrong is still told by the stage that failed, the vertex stage's first, and a failed program
// keeps nothing. The window's context is current.
TEST_F(WindowTest, AShaderFaultIsToldByTheStageThatFailed) {
    constexpr const char* kVertex =
        "#version 300 es\nin vec2 a;\nout vec2 v;\n"
        "void main() { v = a; gl_Position = vec4(a, 0.0, 1.0); }\n";
    constexpr const char* kFragment =
        "#version 300 es\nprecision mediump float;\nin vec2 v;\n"
        "out vec4 c;\nvoid main() { c = vec4(v, 0.0, 1.0); }\n";
    // Reads a varying the vertex stage never writes: each stage compiles, the link fails.
    constexpr const char* kUnmatched =
        "#version 300 es\nprecision mediump float;\nin vec3 w;\n"
        "out vec4 c;\nvoid main() { c = vec4(w, 1.0); }\n";
    constexpr const char* kBroken = "#version 300 es\nvoid main() { no such thing; }\n";
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        std::string prefix;  // of the message; empty when the program builds
    };
    const Case cases[] = {
        {"both stages sound", kVertex, kFragment, ""},
        {"vertex stage broken", kBroken, kFragment, "vertex shader: "},
        {"fragment stage broken", kVertex, kBroken, "fragment shader: "},
        {"both broken", kBroken, kBroken, "vertex shader: "},
        {"stages that do not match", kVertex, kUnmatched, "shader program: "},
    };
    for (const Case& c : cases) {
        GlProgram program;
        std::string error;
        program.Start(c.vertex, c.fragment);
        const bool built = program.Finish(error);
        EXPECT_EQ(built, c.prefix.empty()) << c.name << ": " << error;
        EXPECT_EQ(error.substr(0, c.prefix.size()), c.prefix) << c.name << ": " << error;
        EXPECT_EQ(program.Id() != 0, built) << c.name;
        // Build is the same in one call.
        GlProgram again;
        std::string againError;
        EXPECT_EQ(again.Build(c.vertex, c.fragment, againError), built) << c.name;
        EXPECT_EQ(againError.substr(0, c.prefix.size()), c.prefix) << c.name;
    }
}

}  // namespace
}  // namespace sizeway
