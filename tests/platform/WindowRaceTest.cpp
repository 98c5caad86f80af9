// A race of the shipped game in the desktop window, played by the automatic player and read back
// as a screenshot: the picture is not blank and the interface is drawn over the race; and what
// the window shows of a race: few draw calls, a broken wall's bricks flying apart. Needs a
// display (a virtual one under xvfb-run will do); without one it skips.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/players/PerfectPlayer.h"
#include "app/replay/ReplayCommand.h"
#include "app/run/GameTurn.h"
#include "app/run/RaceRecorder.h"
#include "core/base/Log.h"
#include "core/base/Random.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "core/ui/InterfaceInput.h"
#include "game/GameRegistry.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "support/BreakWatch.h"
#include "support/ShippedGame.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

// A data directory whose save starts the game at `level` (0-based, as the save keeps it).
void StartAtLevel(const std::filesystem::path& data, int level) {
    std::filesystem::create_directories(data);
    std::ofstream(data / "save.json")
        << R"({"playerSaveLoadData":{"coins":0,"level":)" << level << R"(,"currentWearHat":""}})";
}

TEST(WindowRaceTest, AScreenshotOfARaceShowsTheTracksAndTheInterface) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    testing::TempDirectory temp("window-race");
    const std::string shot = (temp / "race.png").string();
    Options options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--player", "perfect", "--frames", "900", "--seed", "1",
                                  "--data-dir", (temp / "data").string(), "--screenshot", shot},
                                 options, error))
        << error;
    std::ostringstream out, err;
    LogCapture quiet;
    ASSERT_EQ(RunApplication(options, out, err), 0) << err.str();

    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(data, nullptr) << "no screenshot at " << shot;
    std::vector<uint8_t> pixels(data, data + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(data);
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };

    // Not blank: the sky, the ground, both roads, the runners and the coins give many colours.
    std::set<int> colours;
    for (int y = 0; y < height; y += 4) {
        for (int x = 0; x < width; x += 4) {
            auto p = at(x, y);
            colours.insert((p[0] / 16) << 8 | (p[1] / 16) << 4 | (p[2] / 16));
        }
    }
    EXPECT_GT(colours.size(), 40u);

    // The interface: the HUD's top bar with light text on it (the level number and the coin
    // count) on dark pills in the corners of the top twelfth of the screen, the middle clear.
    int light = 0;
    int dark = 0;
    for (int y = 0; y < height / 12; ++y) {
        for (int x = 0; x < width; ++x) {
            auto p = at(x, y);
            int sum = p[0] + p[1] + p[2];
            light += sum > 600 ? 1 : 0;
            dark += sum < 400 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 200) << "no text in the top bar";
    EXPECT_GT(dark, width * height / 12 / 4) << "no top bar";
}

// The busiest shipped level (the 23rd: about 550 meshes in a racing frame, both tracks, the
// runners and the coins) still draws in a few calls: one per primitive and winding, a few for
// see-through runs, one for the interface. Drawn one call per object it would take over 500.
TEST(WindowRaceTest, ARaceInTheWindowReplaysHeadlessFrameForFrame) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    testing::TempDirectory temp("window-replay");
    Options options;
    std::string error;
    // No --frames: the frames last what the window's clock measures, as a person's do.
    ASSERT_TRUE(ParseCommandLine({"--player", "novice", "--races", "1", "--seed", "4", "--data-dir",
                                  (temp / "data").string(), "--no-sync"},
                                 options, error))
        << error;
    std::ostringstream out, err;
    {
        LogCapture quiet;
        ASSERT_EQ(RunApplication(options, out, err), 0) << err.str();
    }
    std::ostringstream said, refused;
    EXPECT_EQ(RunReplayCommand({(temp / "data" / "replays").string()}, said, refused), 0)
        << said.str() << refused.str();
    EXPECT_NE(said.str().find(": reproduced, 1 races, "), std::string::npos) << said.str();
}

TEST(WindowRaceTest, TheBusiestLevelDrawsInFewCalls) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    testing::TempDirectory temp("window-draw-calls");
    constexpr int kBusiestLevel = 22;  // 0-based, as the save keeps it
    StartAtLevel(temp / "data", kBusiestLevel);
    LogCapture quiet;
    Storage storage(temp / "data");
    Preferences preferences(temp / "data" / "prefs.json");
    Random::Seed(1);
    std::string faults;
    auto scene = testing::LoadShippedGame(storage, preferences, faults);
    ASSERT_TRUE(scene) << faults;
    RaceRecorder recorder(*scene, 0);
    InterfaceInput input(*scene);
    SdlFrontEnd window(360, 640);
    std::string error;
    if (!window.Open(error)) {
        if (error == "no display is available") GTEST_SKIP() << error;
        FAIL() << error;
    }
    PerfectPlayer player;
    int racingFrames = 0;
    int mostDraws = 0;
    int mostUniforms = 0;
    auto look = [&](Scene& played, InterfaceInput& pointers) {
        // The counts are those of the frame drawn last.
        if (recorder.Racing()) {
            ++racingFrames;
            mostDraws = std::max(mostDraws, window.DrawCalls());
            mostUniforms = std::max(mostUniforms, window.UniformCalls());
        }
        player.BeforeFrame(played, pointers);
    };
    ASSERT_TRUE(PlayToEnd(window, *scene, input, {480, "", look}, error)) << error;
    window.Close();
    ASSERT_GT(racingFrames, 100) << "the race did not run";
    RecordProperty("draw_calls", mostDraws);
    RecordProperty("uniform_calls", mostUniforms);
    EXPECT_GT(mostDraws, 2);
    EXPECT_LE(mostDraws, 40);
    EXPECT_LE(mostUniforms, 20);
}

// Level 5's brick wall, broken by the perfect player's runner in the window: a second after the
// touch its bricks are spread along the road ahead and out to both sides, and some have fallen,
// where a wall that only took the break's push would still stand as one block.
TEST(WindowRaceTest, AWallTheRunnerBreaksComesApartOnScreen) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    testing::TempDirectory temp("window-wall");
    constexpr int kBricklayer = 4;
    StartAtLevel(temp / "data", kBricklayer);
    LogCapture quiet;
    Storage storage(temp / "data");
    Preferences preferences(temp / "data" / "prefs.json");
    Random::Seed(1);
    std::string faults;
    auto scene = testing::LoadShippedGame(storage, preferences, faults);
    ASSERT_TRUE(scene) << faults;
    InterfaceInput input(*scene);
    SdlFrontEnd window(360, 640);
    std::string error;
    if (!window.Open(error)) {
        if (error == "no display is available") GTEST_SKIP() << error;
        FAIL() << error;
    }
    PerfectPlayer player;
    testing::BreakWatch watch("PlayerTrack");
    long frame = 0;
    auto look = [&](Scene& played, InterfaceInput& pointers) {
        watch.Look(played, frame++);
        player.BeforeFrame(played, pointers);
    };
    // The runner meets the wall about 13 s (780 frames) into the run.
    ASSERT_TRUE(PlayToEnd(window, *scene, input, {900, "", look}, error)) << error;
    window.Close();

    const testing::BreakResult* wall = watch.First(InteractObjType::BrickWall);
    ASSERT_NE(wall, nullptr) << "the runner never broke the wall";
    EXPECT_GE(wall->meanForward, 1.0f) << "on average along the road";
    EXPECT_GE(wall->mostForward, 4.0f) << "the farthest thrown";
    EXPECT_GT(wall->movedLeft, 0) << "none thrown out to the left";
    EXPECT_GT(wall->movedRight, 0) << "none thrown out to the right";
    EXPECT_GE(wall->fallen, 8) << "fell the most by " << wall->lowestDrop;
}

}  // namespace
}  // namespace sizeway
