// The race recorder follows the game's own channels: a race from onStartGame to the first win,
// loss or death, the coins the runner picked up in it, and the summary written as one JSON object.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/run/RaceRecorder.h"
#include "flow/GameMaster.h"
#include "progression/PlayerData.h"
#include "runners/BotPlayer.h"
#include "runners/HumanPlayer.h"
#include "support/SceneFixture.h"
#include "support/TempDirectory.h"
#include "track/CollectableItem.h"
#include "track/LevelMaster.h"

namespace sizeway {
namespace {

class RaceRecorderTest : public testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene.BeginBuild();
        data = &scene.CreateObject("PlayerData").AddComponent<PlayerData>();
        levels = &scene.CreateObject("LevelMaster").AddComponent<LevelMaster>();
        levels->playerData = data;
        for (const char* name : {"Warm-up", "Hop"}) {
            Level level;
            level.name = name;
            levels->levels.push_back(level);
        }
        human = &scene.CreateObject("Human").AddComponent<HumanPlayer>();
        coin = &scene.CreateObject("Coin").AddComponent<CollectableItem>();
        key = &scene.CreateObject("Key").AddComponent<CollectableItem>();
        key->collectableItemType = CollectableItemType::Key;
        // The controller misses most references, so it stays idle: the test raises the channels
        // it would raise.
        game = &scene.CreateObject("GameMaster").AddComponent<GameMaster>();
        game->humanPlayer = human;
        game->levelMaster = levels;
        bot = &scene.CreateObject("Bot").AddComponent<BotPlayer>();
        game->botPlayer = bot;
        scene.EndBuild();
    }

    void Frames(int n) { Step(n); }

    PlayerData* data = nullptr;
    LevelMaster* levels = nullptr;
    HumanPlayer* human = nullptr;
    GameMaster* game = nullptr;
    BotPlayer* bot = nullptr;
    CollectableItem* coin = nullptr;
    CollectableItem* key = nullptr;
};

TEST_F(RaceRecorderTest, ARaceRunsFromTheStartToItsFirstOutcome) {
    RaceRecorder recorder(scene, 0);
    ASSERT_TRUE(recorder.Watching());
    human->onCollectableItemCollected.Raise(coin);  // before any race: not counted
    game->onStartGame.Raise();
    Frames(90);
    human->onCollectableItemCollected.Raise(coin);
    human->onCollectableItemCollected.Raise(key);
    human->onCollectableItemCollected.Raise(coin);
    human->onPlayerDead.Raise();  // the fall
    Frames(180);
    human->onPlayerDead.Raise();  // the death three seconds later: the same race
    ASSERT_EQ(recorder.Races().size(), 1u);
    const RaceRecord& died = recorder.Races()[0];
    EXPECT_EQ(died.level, 1);
    EXPECT_EQ(died.name, "Warm-up");
    EXPECT_EQ(died.outcome, "died");
    EXPECT_DOUBLE_EQ(died.seconds, 1.5);
    EXPECT_EQ(died.levelCoins, 2) << "coins only; the key is not one";

    game->onStartGame.Raise();
    Frames(30);
    human->onPlayerLose.Raise();
    human->onPlayerDead.Raise();
    levels->currentLevel = 1;
    game->onStartGame.Raise();
    human->onPlayerWin.Raise();
    ASSERT_EQ(recorder.Races().size(), 3u);
    EXPECT_EQ(recorder.Races()[1].outcome, "lost");
    EXPECT_EQ(recorder.Races()[1].levelCoins, 0) << "each race counts its own coins";
    EXPECT_EQ(recorder.Races()[2].outcome, "won");
    EXPECT_EQ(recorder.Races()[2].level, 2);
    EXPECT_EQ(recorder.Races()[2].name, "Hop");
}

TEST_F(RaceRecorderTest, TheSummaryHoldsTheRacesAndThePlayerRecord) {
    RaceRecorder recorder(scene, 0);
    game->onStartGame.Raise();
    Frames(75);
    human->onCollectableItemCollected.Raise(coin);
    human->onPlayerWin.Raise();
    data->SetCoins(17);
    data->SetLevel(1);
    data->SetCurrentHat("Crown");
    const std::string expected =
        R"({"races":[{"level":1,"name":"Warm-up","outcome":"won","seconds":1.25,"levelCoins":1,)"
        R"("bot":{"outcome":"running","seconds":1.25,"startLevel":"Easy","endLevel":"Easy"}}],)"
        R"("coins":17,"savedLevel":1,"wornHat":"Crown"})";
    EXPECT_EQ(recorder.Summary().dump(), expected);

    const testing::TempDirectory temp("summary");
    const auto file = temp / "summary.json";
    std::string error;
    ASSERT_TRUE(recorder.WriteSummary(file.string(), error)) << error;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(nlohmann::ordered_json::parse(text.str()).dump(), expected);

    EXPECT_FALSE(recorder.WriteSummary("/nonexistent/dir/summary.json", error));
    EXPECT_EQ(error, "--summary /nonexistent/dir/summary.json: cannot be written");
}

TEST_F(RaceRecorderTest, TheRunStopsAfterTheRaceLimit) {
    RaceRecorder recorder(scene, 2);
    game->onStartGame.Raise();
    human->onPlayerDead.Raise();
    EXPECT_FALSE(scene.QuitRequested());
    game->onStartGame.Raise();
    human->onPlayerWin.Raise();
    EXPECT_TRUE(scene.QuitRequested());
}

// The bot's race is followed from both sides of the player's outcome: ended before it, after
// it, or still under way when the next race begins.
TEST_F(RaceRecorderTest, EachRaceKeepsTheBotsSideOfIt) {
    RaceRecorder recorder(scene, 0);
    bot->_currentBotLevel = BotLevel::Normal;
    game->onStartGame.Raise();
    Frames(60);
    bot->_currentBotLevel = BotLevel::Hard;
    bot->onLevelComplete.Raise();  // the bot first at the finish
    Frames(30);
    human->onPlayerLose.Raise();

    bot->_currentBotLevel = BotLevel::Easy;
    game->onStartGame.Raise();
    Frames(120);
    human->onPlayerWin.Raise();
    Frames(60);
    bot->_currentBotLevel = BotLevel::Normal;
    bot->onPlayerDead.Raise();  // the bot falls after the player has won
    Frames(180);
    bot->onPlayerDead.Raise();  // and dies: the same end

    game->onStartGame.Raise();
    Frames(45);
    human->onPlayerWin.Raise();  // the run ends with the bot still on its way

    const nlohmann::ordered_json races = recorder.Summary()["races"];
    ASSERT_EQ(races.size(), 3u);
    EXPECT_EQ(races[0]["bot"].dump(),
              R"({"outcome":"finished","seconds":1.0,"startLevel":"Normal","endLevel":"Hard"})");
    EXPECT_EQ(races[0]["outcome"], "lost");
    EXPECT_EQ(races[1]["bot"].dump(),
              R"({"outcome":"died","seconds":3.0,"startLevel":"Easy","endLevel":"Normal"})");
    EXPECT_EQ(races[2]["bot"].dump(),
              R"({"outcome":"running","seconds":0.75,"startLevel":"Normal","endLevel":"Normal"})");
    EXPECT_TRUE(recorder.BotRacing());
}

TEST(RaceRecorderWithoutGameTest, ASceneWithoutAGameGivesAnEmptySummary) {
    Scene scene;
    RaceRecorder recorder(scene, 3);
    EXPECT_FALSE(recorder.Watching());
    EXPECT_EQ(recorder.Summary().dump(), R"({"races":[],"coins":0,"savedLevel":0,"wornHat":""})");
}

}  // namespace
}  // namespace sizeway
