// The race as a person's thumb and hand feel it in the shipped game, headless, on the program's
// own turn: a thumb that lifts and lands again while the runner is tall keeps the runner tall
// through the next tall door, the perfect player wins the first level on one phone drawn at 1, 2
// and 3 pixels a point, with the same drag range in points on each, and the won race is felt
// once, at the win, not at each of its coins.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "ShippedGameFixture.h"
#include "app/Application.h"
#include "app/players/PerfectPlayer.h"
#include "app/run/GameTurn.h"
#include "core/base/Log.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/ui/InterfaceInput.h"
#include "flow/GameMaster.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "runners/CharacterMaster.h"
#include "runners/HapticMaster.h"
#include "runners/HumanPlayer.h"
#include "runners/InputMaster.h"
#include "support/CaseName.h"
#include "support/TempDirectory.h"
#include "track/BaseRoadMaster.h"

namespace sizeway {
namespace {

// Long enough for the start window, the first level and its complete window.
constexpr long kFrames = 90 * 60;

// Plays as the perfect player does until the runner is tall before a part that wants it tall
// (its interval leaves out the neutral value). Then, twice, it lifts the thumb, puts it back
// down on the drag area a frame later, slides it a little, past the drag threshold, as a person
// settling their grip, and rests a moment; then it holds still until the perfect player's plan
// moves past that part.
class RegripPlayer : public PerfectPlayer {
  public:
    /// Pixels the thumb slides down after landing: just past the input's drag threshold.
    static constexpr float kSettle = 16;
    /// Frames the thumb rests between the two landings.
    static constexpr int kRest = 15;

    int regrips = 0;

  protected:
    void Race(Scene& scene, InterfaceInput& input) override {
        switch (phase_) {
            case Phase::Play:
                PerfectPlayer::Race(scene, input);
                if (regrips == 0 && TallBeforeATallPart()) Lift(input);
                return;
            case Phase::Land:
                landedAt_ = Game().input->GetTargetValue();
                PressDragArea(input);
                phase_ = Phase::Settle;
                return;
            case Phase::Settle:
                DragTo(input, landedAt_ + kSettle / Game().input->PhysicalMaxY());
                rest_ = kRest;
                phase_ = Phase::Rest;
                return;
            case Phase::Rest:
                if (rest_-- > 0) return;
                if (++regrips < 2) return Lift(input);
                phase_ = Phase::Hold;
                return;
            case Phase::Hold:
                if (std::fabs(PlanScale() - heldPlan_) < 1e-4f) return;
                phase_ = Phase::Play;
                return;
        }
    }

  private:
    enum class Phase { Play, Land, Settle, Rest, Hold };

    void Lift(InterfaceInput& input) {
        if (regrips == 0) heldPlan_ = PlanScale();
        ReleaseDrag(input);
        phase_ = Phase::Land;
    }
    bool TallBeforeATallPart() {
        CharacterMaster* body = Game().human->characterMaster.Get();
        BaseRoadMaster* road = Game().human->roadMaster.Get();
        if (!body || !road || body->_currentScale < 0.9f) return false;
        const RoadPart* next = road->GetCurrentRoadData(body->GetCurrentZ()).nextRoadPart.Get();
        return next && next->minScaleFactor > ScaleOfDrag(0);
    }

    Phase phase_ = Phase::Play;
    float landedAt_ = 0;
    float heldPlan_ = 0;
    int rest_ = 0;
};

class ShippedSceneDragFeelTest : public testing::ShippedGameFixture {
  protected:
    ShippedSceneDragFeelTest() : ShippedGameFixture("shipped-drag-feel") {}

    void SetUp() override {
        ShippedGameFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(game->humanPlayer && game->inputMaster);
        game->humanPlayer->onPlayerWin.AddListener([this] { ++wins; });
        game->humanPlayer->onPlayerDead.AddListener([this] { ++deaths; });
    }
    void TearDown() override {
        scene.reset();
        HapticMaster::pulse = nullptr;
        HapticMaster::Init(false);
    }

    /// Plays the first race with `player` on a headless screen of `screen` pixels, through the
    /// program's turn, until the race is won or lost.
    void PlayFirstRace(AutomaticPlayer& player, Vector2 screen) {
        HeadlessFrontEnd frontEnd(GameTurn::kFixedFrame, screen);
        InterfaceInput input(*scene);
        RunOptions run;
        run.frames = kFrames;
        run.beforeFrame = [&player](Scene& played, InterfaceInput& queued) {
            player.BeforeFrame(played, queued);
        };
        GameTurn turn(frontEnd, *scene, input, run);
        while (wins == 0 && deaths == 0 && turn.Play()) {
        }
    }

    int wins = 0;
    int deaths = 0;
};

TEST_F(ShippedSceneDragFeelTest, AThumbThatLiftsAndLandsTwiceWhileTallKeepsTheRunnerTall) {
    RegripPlayer player;
    PlayFirstRace(player, HeadlessFrontEnd::kScreenSize);
    EXPECT_EQ(player.regrips, 2) << "the level has a part that wants the runner tall";
    EXPECT_EQ(deaths, 0) << "a landing thumb must not cost the race";
    EXPECT_EQ(wins, 1);
}

// The first level holds dozens of coins: the race is felt once, at the win.
TEST_F(ShippedSceneDragFeelTest, AWonRaceIsFeltAtTheWinAndNotPerCoin) {
    std::vector<int> pulses;
    std::size_t pulsesAtWin = 0;
    int coins = 0;
    game->humanPlayer->onCollectableItemCollected.AddListener([&](CollectableItem*) { ++coins; });
    game->humanPlayer->onPlayerWin.AddListener([&] { pulsesAtWin = pulses.size(); });
    HapticMaster::pulse = [&](int milliseconds) { pulses.push_back(milliseconds); };
    PerfectPlayer player;
    PlayFirstRace(player, HeadlessFrontEnd::kScreenSize);
    HapticMaster::pulse = nullptr;
    ASSERT_TRUE(HapticMaster::useHaptic) << "the shipped settings have haptics on";
    EXPECT_EQ(wins, 1);
    EXPECT_GT(coins, 10);
    EXPECT_EQ(pulses, std::vector<int>{60});
    EXPECT_EQ(pulsesAtWin, 1u) << "the pulse is the win's";
}

struct Density {
    const char* name;
    float ratio;  // pixels per point of a phone 360 x 640 points
};

void PrintTo(const Density& c, std::ostream* out) {
    *out << c.name;
}

class ShippedSceneDensityTest : public ShippedSceneDragFeelTest,
                                public ::testing::WithParamInterface<Density> {};

TEST_P(ShippedSceneDensityTest, ThePerfectPlayerWinsWithTheSameRangeInPoints) {
    const Density& d = GetParam();
    PerfectPlayer player;
    PlayFirstRace(player, Vector2{360, 640} * d.ratio);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(wins, 1);
    EXPECT_FLOAT_EQ(game->inputMaster->maxY, 192 * d.ratio) << "192 points at every density";
}

INSTANTIATE_TEST_SUITE_P(Densities, ShippedSceneDensityTest,
                         ::testing::Values(Density{"One", 1}, Density{"Two", 2},
                                           Density{"Three", 3}),
                         testing::CaseName());

}  // namespace
}  // namespace sizeway
