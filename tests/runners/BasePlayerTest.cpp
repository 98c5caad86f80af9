/*
 * Tests how a runner passes work between its player, body and road. The fixture builds the runner
 * with a spy as the player, and SetUp attaches listeners that count deaths and collect scales. The
 * tests then act on one part and check what reached the others: recorded calls, scales, positions,
 * pose flags and the moment a channel is raised. CreateLevel comes before StartLevel wherever a
 * test sets up a race itself.
 */
#include "runners/BasePlayer.h"

#include "runners/HumanPlayer.h"
#include "runners/RunnerFixture.h"

namespace sizeway {
namespace {

using Calls = std::vector<std::string>;

// Records the overridable operations it is asked for, then does the base work.
class SpyPlayer : public HumanPlayer {
  public:
    Calls calls;
    void CreateLevel() override {
        // The qualified call skips virtual dispatch; an unqualified one would come back to this
        // override and never end.
        Note("CreateLevel", [&] { HumanPlayer::CreateLevel(); });
    }
    void StartLevel() override {
        Note("StartLevel", [&] { HumanPlayer::StartLevel(); });
    }
    void ChangeScale(float s) override {
        // std::to_string prints six decimals, so a scale of one half is recorded as ChangeScale
        // 0.500000, the form the expected lists use.
        Note("ChangeScale " + std::to_string(s), [&] { HumanPlayer::ChangeScale(s); });
    }
    void ClearLevel() override {
        Note("ClearLevel", [&] { HumanPlayer::ClearLevel(); });
    }
    void LevelComplete() override {
        Note("LevelComplete", [&] { HumanPlayer::LevelComplete(); });
    }
    void CollectableItemCollected(CollectableItem* item) override {
        Note("CollectableItemCollected", [&] { HumanPlayer::CollectableItemCollected(item); });
    }
    void PlayerFell() override {
        Note("PlayerFell", [&] { HumanPlayer::PlayerFell(); });
    }
    void PlayerDead() override {
        Note("PlayerDead", [&] { HumanPlayer::PlayerDead(); });
    }
    void StopPlayer() override {
        Note("StopPlayer", [&] { HumanPlayer::StopPlayer(); });
    }

  private:
    template <class Base>
    void Note(std::string call, Base&& base) {
        // The name is stored before the base work runs, so an operation called from within another
        // follows its caller in the list: ClearLevel, then StopPlayer.
        calls.push_back(std::move(call));
        base();
    }
};

class BasePlayerTest : public testing::RunnerFixture {
  protected:
    void SetUp() override {
        player = &BuildRunner<SpyPlayer>();
        player->Init();
        player->onPlayerDead.AddListener([this] { ++deaths; });
        player->onUpdateScale.AddListener([this](float s) { scales.push_back(s); });
    }
    // Clearing first drops what earlier actions recorded, and the list is returned as a copy, so a
    // later call cannot alter it.
    Calls CallsOf(const std::function<void()>& action) {
        player->calls.clear();
        action();
        return player->calls;
    }

    SpyPlayer* player = nullptr;
    int deaths = 0;
    std::vector<float> scales;
};

TEST_F(BasePlayerTest, InternalCallsGoThroughTheOverridableOperations) {
    struct Case {
        const char* what;
        std::function<void(SpyPlayer&)> act;
        Calls expected;
    };
    // The cases share one player and run in this order, so each starts from the state the one
    // before left. The body cases read the fixture's body when they run, not when the table is
    // built. A restart is expected to call neither CreateLevel nor ChangeScale.
    const Case cases[] = {
        {"create", [](SpyPlayer& p) { p.CreateLevel(); }, {"CreateLevel", "ChangeScale 0.500000"}},
        {"drag", [](SpyPlayer& p) { p.ChangeScaleCorrected(1); }, {"ChangeScale 1.000000"}},
        {"win", [](SpyPlayer& p) { p.PlayerWin(); }, {"StopPlayer"}},
        {"lose", [](SpyPlayer& p) { p.PlayerLose(); }, {"StopPlayer"}},
        {"clear", [](SpyPlayer& p) { p.ClearLevel(); }, {"ClearLevel", "StopPlayer"}},
        {"restart",
         [](SpyPlayer& p) { p.RestartLevel(); },
         {"ClearLevel", "StopPlayer", "StartLevel"}},
        {"road complete",
         [](SpyPlayer& p) { p.roadMaster->LevelComplete(); },
         {"LevelComplete", "StopPlayer"}},
        {"body fell",
         [this](SpyPlayer&) { body->onCharFell.Raise(); },
         {"PlayerFell", "StopPlayer"}},
        {"body dead",
         [this](SpyPlayer&) { body->onCharDead.Raise(); },
         {"PlayerDead", "StopPlayer"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CallsOf([&] { c.act(*player); }), c.expected) << c.what;
    }
}

TEST_F(BasePlayerTest, DragValuesMapToScalesAndTheRoadKeepsTheLatest) {
    // The mapping is (drag + 1) / 2, so -0.5 gives 0.25. These values are exact in binary, which
    // lets the floats be compared for equality.
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0.5f}, {1, 1}, {-0.5f, 0.25f}};
    for (const auto& [drag, scale] : cases) {
        player->ChangeScaleCorrected(drag);
        EXPECT_EQ(player->_currentScale, scale) << drag;
        EXPECT_EQ(road->prevScale, scale) << drag;
        EXPECT_EQ(body->_currentScale, scale) << drag;
    }
}

TEST_F(BasePlayerTest, AnEqualScaleReachesTheChannelButNotTheBody) {
    player->CreateLevel();
    player->ChangeScale(0.7f);
    EXPECT_EQ(player->_prevScale, 0.5f);
    body->_currentScale = -1;  // a mark: a second application would overwrite it
    player->ChangeScale(0.7f);
    EXPECT_EQ(body->_currentScale, -1);
    // The 0.5 comes from CreateLevel; the repeated 0.7 is still announced although the body was
    // left alone.
    EXPECT_EQ(scales, (std::vector<float>{0.5f, 0.7f, 0.7f}));
    EXPECT_EQ(road->prevScale, 0.7f) << "the road follows the player's channel";
}

TEST_F(BasePlayerTest, AFallReportsDeathAtTheFallAndAgainAtTheDeath) {
    player->CreateLevel();
    player->StartLevel();
    body->CharFell();
    EXPECT_EQ(deaths, 1);
    // The two steps bracket the delayed death: still one report 2.9 seconds after the fall, a
    // second by 3.1.
    StepSeconds(2.9f);
    EXPECT_EQ(deaths, 1);
    StepSeconds(0.2f);
    EXPECT_EQ(deaths, 2) << "StopPlayer left the body's delayed death running";
}

TEST_F(BasePlayerTest, ADeathWithoutAFallReportsOnce) {
    player->CreateLevel();
    player->StartLevel();
    container->GetTransform().SetLocalPosition({0, -30, 0});
    StepSeconds(5);
    EXPECT_EQ(deaths, 1);
}

TEST_F(BasePlayerTest, WinRaisesItsChannelAfterStopPoseAndFinalEffect) {
    bool seen = false;
    player->CreateLevel();
    player->StartLevel();
    Step();
    // The checks sit in the listener because they concern the moment the channel is raised; seen
    // proves that they ran at all.
    player->onPlayerWin.AddListener([&] {
        seen = true;
        EXPECT_TRUE(Flag("Win"));
        EXPECT_FALSE(Flag("Running"));
        EXPECT_EQ(road->calls.back(), "StartWinAnim");
    });
    player->PlayerWin();
    EXPECT_TRUE(seen);
    const float z = body->GetCurrentZ();
    Step(5);
    EXPECT_EQ(body->GetCurrentZ(), z) << "stopped";
}

TEST_F(BasePlayerTest, LoseRaisesItsChannelAfterTheLosePose) {
    bool seen = false;
    player->CreateLevel();
    // Samples the pose during the raise, so seen stays false both when the channel is silent and
    // when the pose comes too late.
    player->onPlayerLose.AddListener([&] { seen = Flag("Lose"); });
    player->PlayerLose();
    EXPECT_TRUE(seen);
}

TEST_F(BasePlayerTest, APickupCollectsItselfBeforeTheChannelCarriesIt) {
    auto& item = scene.CreateObject("Coin").AddComponent<CollectableItem>();
    bool hiddenFirst = false;
    player->onCollectableItemCollected.AddListener([&](CollectableItem* got) {
        hiddenFirst = got == &item && !item.GetGameObject().ActiveSelf();
    });
    body->OnCollectableItemTriggerEnter(&item);
    EXPECT_TRUE(hiddenFirst);
}

TEST_F(BasePlayerTest, LevelCompleteStopsTheRunnerAndLogs) {
    int completes = 0;
    player->onLevelComplete.AddListener([&] { ++completes; });
    player->CreateLevel();
    player->StartLevel();
    road->LevelComplete();
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(log.Contains("Base player level complete"));
    EXPECT_FALSE(Flag("Running"));
}

TEST_F(BasePlayerTest, TheBodysMovesReachTheRoad) {
    player->CreateLevel();
    player->StartLevel();
    Step(3);
    ASSERT_FALSE(road->positions.empty());
    EXPECT_EQ(road->positions.back(), body->GetCurrentZ());
    // Init comes from SetUp, Create from CreateLevel and Run from StartLevel; position updates are
    // kept apart from this list.
    EXPECT_EQ(road->calls, (Calls{"Init", "Create", "Run"}));
}

TEST_F(BasePlayerTest, TheNeutralScaleOfTheNextLevelIsAppliedOnceByTheNewBody) {
    player->CreateLevel();
    player->ChangeScaleCorrected(0.6f);
    player->ClearLevel();
    Step();
    body->_currentScale = -1;
    player->CreateLevel();
    EXPECT_EQ(body->_currentScale, 0.5f) << "the new body set its own neutral scale";
    EXPECT_EQ(player->_currentScale, 0.5f);
    // 0.8 is the drag of 0.6 mapped by (0.6 + 1) / 2. ClearLevel adds no entry, and the second
    // CreateLevel adds just one.
    EXPECT_EQ(scales, (std::vector<float>{0.5f, 0.8f, 0.5f}));
}

// A restart rebuilds the body at the neutral scale without CreateLevel. The runner's memory of
// the scale follows it, so the old race's scale is a change like any other and reaches the body.
TEST_F(BasePlayerTest, ARestartedRaceStartsFromTheNeutralScale) {
    for (float drag : {0.6f, 0.0f, -0.6f}) {
        player->CreateLevel();
        player->StartLevel();
        player->ChangeScaleCorrected(drag);
        // Repeats the drag mapping: 0.6, 0 and -0.6 race at 0.8, 0.5 and 0.2, which covers both
        // sides of neutral and neutral itself.
        const float raced = (drag + 1) * 0.5f;
        player->ClearLevel();
        Step();
        // Had the player kept 0.8, the same scale after the restart would count as unchanged and
        // would not be passed to the body.
        EXPECT_EQ(player->_currentScale, 0.5f) << drag;
        player->StartLevel();
        // Stops on failure, since a body that had kept the old scale would let the check after the
        // drag pass for the wrong reason.
        ASSERT_EQ(body->_currentScale, 0.5f) << "the rebuilt body starts neutral";
        player->ChangeScaleCorrected(drag);
        EXPECT_EQ(body->_currentScale, raced) << "the old race's scale reaches the new body";
        player->ClearLevel();
        Step();
    }
}

}  // namespace
}  // namespace sizeway
