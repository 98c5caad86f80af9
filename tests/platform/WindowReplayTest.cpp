// A replay watched in the desktop window: a race played by touch in the page is shown at its
// own pace, the space bar holds it and lets it go on, '.' steps it a frame at a time, and the
// picture of a frame is saved; none of it changes what the game does. Needs a display (a
// virtual one under xvfb-run will do); without one it skips.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "app/WindowModule.h"
#include "app/replay/ReplayCommand.h"
#include "core/base/Log.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

fs::path Kept(const char* name) {
    return fs::path(DefaultScenePath()).parent_path().parent_path() / "tests/data/replays" / name;
}

// The program's own window, as the command gets it from above its folder.
std::unique_ptr<FrontEnd> MakeWindow(Vector2 size, std::string& error) {
    return WindowModule::MakeFrontEnd(static_cast<int>(size.x), static_cast<int>(size.y), error);
}

void Press(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

TEST(WindowReplayTest, AHeldAndSteppedReplayStillReproducesAndItsPictureIsSaved) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    testing::TempDirectory temp("window-replay");
    const std::string picture = (temp / "frame60.png").string();
    LogCapture quiet;
    // Frame 60 of the still race comes about 3 s into its run (the page drew some 20 frames a
    // second); the keys hold it for a second and step it five frames meanwhile.
    std::thread keys([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        Press(SDLK_SPACE);
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Press(SDLK_PERIOD);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Press(SDLK_SPACE);
    });
    std::ostringstream said, refused;
    const auto begun = std::chrono::steady_clock::now();
    const int status = RunReplayCommand({"--force", "--scene", Kept("scene.json").string(),
                                         "--window", "--screenshot-at", "60", "--screenshot",
                                         picture, Kept("still.replay").string()},
                                        said, refused, MakeWindow);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    keys.join();
    if (refused.str().find("no display is available") != std::string::npos)
        GTEST_SKIP() << refused.str();
    EXPECT_EQ(status, 0) << said.str() << refused.str();
    EXPECT_NE(said.str().find(": reproduced to frame 60, stopped there; its picture is " + picture),
              std::string::npos)
        << said.str() << refused.str();
    EXPECT_GT(fs::file_size(picture), 1000u);
    // The recording's own pace, and the second it was held (less the five frames stepped) on
    // top: 3.9 s without the keys.
    EXPECT_GT(seconds, 4.2) << "the replay was not held, or ran faster than it was played";
}

TEST(WindowReplayTest, APictureAndItsFileGoTogetherAndAProgramWithoutAWindowSaysSo) {
    const std::string replay = Kept("still.replay").string();
    struct Case {
        std::vector<std::string> args;
        bool window;
        std::string says;
    };
    const Case cases[] = {
        {{"--screenshot-at", "60", replay},
         true,
         "sizeway: replay --screenshot-at FRAME and --screenshot FILE go together\n"},
        {{"--screenshot-at", "0", "--screenshot", "x.png", replay},
         true,
         "sizeway: replay --screenshot-at needs a FRAME (a whole number from 1)\n"},
        {{"--screenshot-at", "209", "--screenshot", "x.png", replay},
         true,
         "sizeway: " + replay + ": holds 208 frames; --screenshot-at 209 is past its end\n"},
        {{"--window", replay},
         false,
         "sizeway: replay --window and --screenshot-at need a window, which this program has "
         "not\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream said, refused;
        EXPECT_EQ(RunReplayCommand(c.args, said, refused, c.window ? MakeWindow : WindowMaker{}),
                  kExitDataFault)
            << c.says;
        EXPECT_EQ(refused.str(), c.says);
        EXPECT_EQ(said.str(), "");
    }
}

}  // namespace
}  // namespace sizeway
