// The shipped game's breakable obstacles as the player sees them break: a level with one, played
// headless by the perfect player from a save that starts at it, and the obstacle's pieces read a
// second after the player's runner first touched it. A wall comes apart (its bricks thrown ahead
// along the road and out to both sides, the ones above falling); a floor's tiles drop.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/players/PerfectPlayer.h"
#include "app/run/GameTurn.h"
#include "core/base/Log.h"
#include "core/base/Random.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "core/ui/InterfaceInput.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "support/BreakWatch.h"
#include "support/CaseName.h"
#include "support/ShippedGame.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

using testing::BreakResult;
using testing::BreakWatch;

struct BreakCase {
    std::string name;
    int level;  // 0-based, as the save keeps it
    InteractObjType type;
    float meanForward;  // at least
    float mostForward;  // at least
    bool spreads;       // pieces moved out to both sides
    int fallen;         // at least this many pieces dropped

    friend void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }
};

// Level 5 (Bricklayer) has a wall, level 6 (Crumbling Floor) a floor before its wall.
const BreakCase kCases[] = {
    {"WallComesApart", 4, InteractObjType::BrickWall, 1.0f, 4.0f, true, 8},
    {"FloorDrops", 5, InteractObjType::BrickFloor, 0, 0, false, 20},
};

class ShippedSceneBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(ShippedSceneBreakTest, APieceReadASecondAfterTheTouchShowsTheBreak) {
    const BreakCase& c = GetParam();
    testing::TempDirectory temp("shipped-break");
    std::filesystem::create_directories(temp / "data");
    std::ofstream(temp / "data" / "save.json")
        << R"({"playerSaveLoadData":{"coins":0,"level":)" << c.level << R"(,"currentWearHat":""}})";
    LogCapture quiet;
    Storage storage(temp / "data");
    Preferences preferences(temp / "data" / "prefs.json");
    Random::Seed(1);
    std::string faults;
    auto scene = testing::LoadShippedGame(storage, preferences, faults);
    ASSERT_TRUE(scene) << faults;
    InterfaceInput input(*scene);
    HeadlessFrontEnd frontEnd;
    PerfectPlayer player;
    BreakWatch watch("PlayerTrack");
    long frame = 0;
    RunOptions run;
    run.frames = 60 * 60;
    run.beforeFrame = [&](Scene& played, InterfaceInput& pointers) {
        watch.Look(played, frame++);
        player.BeforeFrame(played, pointers);
    };
    GameTurn turn(frontEnd, *scene, input, std::move(run));
    while (!watch.First(c.type) && turn.Play()) {
    }

    const BreakResult* broken = watch.First(c.type);
    ASSERT_NE(broken, nullptr) << "the runner never broke it";
    ASSERT_GT(broken->pieces, 20);
    EXPECT_GE(broken->meanForward, c.meanForward) << "on average along the road";
    EXPECT_GE(broken->mostForward, c.mostForward) << "the farthest thrown";
    if (c.spreads) {
        EXPECT_GT(broken->movedLeft, 0) << "none thrown out to the left";
        EXPECT_GT(broken->movedRight, 0) << "none thrown out to the right";
    }
    EXPECT_GE(broken->fallen, c.fallen) << "fell the most by " << broken->lowestDrop;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShippedSceneBreakTest, ::testing::ValuesIn(kCases),
                         testing::CaseName{});

}  // namespace
}  // namespace sizeway
