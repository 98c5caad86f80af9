#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "flow/DebugMaster.h"
#include "flow/GameMaster.h"
#include "flow/GameMasterFixture.h"
#include "runners/HapticMaster.h"

namespace sizeway {
namespace {

using testing::Calls;
using testing::GameMasterFixture;

// --- Start-up ---

using StartUpTest = GameMasterFixture;

// Each digit counts the listeners connected so far, which pins connections as well as calls. The
// death channel goes from 1 at Analytics.Init to 3 at Bot.Init, so two of its listeners join
// between those calls. The digits of the last state, 1311121121, add up to 14, the size of the
// connection table checked further down.
TEST_F(StartUpTest, InitialisesInOrderAndConnectsEachGroupAfterItsComponent) {
    // Bracketed: code listeners on the hat progress, death, pickup, player track complete,
    // start, lose, win, bot track complete, drag and gap channels at the moment of the call.
    const Calls expected = {
        "Save.Init",
        "Save.Load",
        "Hats.Init [0000000000]",
        "Level.Init 0 [1000000000]",
        "Human.Init [1000000000]",
        "Stats.Init 0 [1100000000]",
        "Gui.Init [1100000000]",
        "Analytics.Init 1 [1111000000]",
        "Bot.Init [1311121000]",
        "Gui.SetLevelNum 1 [1311121121]",
        "Gui.OpenLevelStartWindow L1",
        "Human.CreateLevel",
        "Bot.CreateLevel",
        "Gui.PrepareLevel",
        "Tutorial.StartSliderTutorial",
    };
    // The whole vector is compared, so an added, missing or swapped call fails the test, and so
    // does a connection made one step too early or too late.
    EXPECT_EQ(calls, expected);
}

TEST_F(StartUpTest, SetsTheEngineUpAndLoadsBeforeAnythingReadsTheSave) {
    // The player's track uses layer 8 and the bot's layer 9. Contacts between the two must be off,
    // while objects on the same layer still collide, as the next line checks.
    EXPECT_FALSE(scene.Physics().LayersCollide(8, 9));
    EXPECT_TRUE(scene.Physics().LayersCollide(8, 8));
    EXPECT_EQ(scene.GetTime().TargetFrameRate(), 60);
    // rfind with position 0 can match only at index 0, so a result of 0 means the file begins with
    // this text. The rest of the save is left open.
    EXPECT_EQ(ReadSave().rfind(R"({"playerSaveLoadData":{"coins":0,"level":0)", 0), 0u);
    // This asks for shared data, not equal values: two equal copies would pass a comparison now
    // and drift apart at the first change.
    EXPECT_TRUE(player->playerSaveLoadData.SharesWith(save->saveLoadData.playerSaveLoadData));
    EXPECT_EQ(HapticMaster::useHaptic, settings->useHaptic);
}

// A player who had won 24 levels: the start shows level 25, drawn from the bag.
class SavedProgressTest : public GameMasterFixture {
  protected:
    // The save file must exist before the controller starts, because Save.Load is the second call
    // of start-up. The haptic flag is turned off here so that the test can tell a copied setting
    // from a default of true.
    void Configure() override {
        GameMasterFixture::Configure();
        WriteSave(R"({"playerSaveLoadData":{"coins":3,"level":24,"currentWearHat":""}})");
        settings->useHaptic = false;
    }
};

// The stored level counts wins and the number shown is one higher, so a saved 24 must appear as 25
// in the level master, the analytics and the window.
TEST_F(SavedProgressTest, StartsFromTheSavedLevel) {
    EXPECT_EQ(levels->levelMode, LevelMode::Random);
    EXPECT_EQ(levels->GetCurrentLevelNumber(), 25);
    // The indexes follow the start-up list above: 7 is Analytics.Init, 9 is Gui.SetLevelNum and 10
    // is the start window. A call inserted earlier in the sequence shifts them.
    EXPECT_EQ(calls[7], "Analytics.Init 25 [1111000000]");
    EXPECT_EQ(calls[9].rfind("Gui.SetLevelNum 25", 0), 0u);
    // In random mode the level's name is not known in advance, so the expected text is built from
    // the level the master reports as current.
    EXPECT_EQ(calls[10], "Gui.OpenLevelStartWindow " + levels->GetCurrentLevel().name);
    EXPECT_FALSE(HapticMaster::useHaptic);
}

// The parameter pairs a multiplier with the vertical gravity expected after start-up. Configure
// sets gravity to -10 first, so the result does not depend on the engine's default.
class GravityTest : public GameMasterFixture,
                    public ::testing::WithParamInterface<std::pair<float, float>> {
  protected:
    void Configure() override {
        GameMasterFixture::Configure();
        scene.Physics().SetGravity({0, -10, 0});
        game->gravityMultiplier = GetParam().first;
    }
};

TEST_P(GravityTest, OnlyAMultiplierAboveOneChangesGravity) {
    EXPECT_FLOAT_EQ(scene.Physics().Gravity().y, GetParam().second);
}

// 1.0 is the boundary and must leave -10 alone. 0.5 would give -5 if it were applied, so -10 shows
// that it is ignored, and 2.0 gives -20.
INSTANTIATE_TEST_SUITE_P(Multipliers, GravityTest,
                         ::testing::Values(std::pair{1.0f, -10.0f}, std::pair{0.5f, -10.0f},
                                           std::pair{2.0f, -20.0f}));

// Clears two references before the controller starts. They are cleared in the opposite order to
// the expected message, which shows that the report follows its own fixed order.
class MissingReferenceTest : public GameMasterFixture {
  protected:
    void Configure() override {
        GameMasterFixture::Configure();
        game->humanPlayer = nullptr;
        game->timeMaster = nullptr;
    }
};

TEST_F(MissingReferenceTest, IsReportedAndTheControllerStaysIdle) {
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains(
        "GameMaster on GameMaster: the scene sets no timeMaster, humanPlayer; the game does not "
        "start"));
    // These methods can still be called from outside after a failed start. Each must return
    // without reaching any collaborator, since two of the references they might use are empty.
    game->StartGame();
    game->RestartGame();
    game->NextLevel();
    game->SlowTime();
    EXPECT_TRUE(calls.empty());
}

// Every reference of the description is required: leaving them out one by one names each, in
// declaration order.
TEST_F(StartUpTest, EveryReferenceIsRequired) {
    const std::pair<const char*, std::function<void()>> references[] = {
        {"analyticsAndStats", [&] { game->analyticsAndStats = nullptr; }},
        {"saveLoadMaster", [&] { game->saveLoadMaster = nullptr; }},
        {"levelMaster", [&] { game->levelMaster = nullptr; }},
        {"guiMaster", [&] { game->guiMaster = nullptr; }},
        {"tutorialMaster", [&] { game->tutorialMaster = nullptr; }},
        {"statsMaster", [&] { game->statsMaster = nullptr; }},
        {"inputMaster", [&] { game->inputMaster = nullptr; }},
        {"cameraMaster", [&] { game->cameraMaster = nullptr; }},
        {"hatsMaster", [&] { game->hatsMaster = nullptr; }},
        {"timeMaster", [&] { game->timeMaster = nullptr; }},
        {"settings", [&] { game->settings = nullptr; }},
        {"humanPlayer", [&] { game->humanPlayer = nullptr; }},
        {"botPlayer", [&] { game->botPlayer = nullptr; }},
    };
    // The complete scene has to give an empty text first; otherwise the growing list below could
    // not be matched from its first entry.
    EXPECT_EQ(game->MissingReferences(), "");
    std::string expected;
    // Nothing is put back between rounds, so the list grows: after two rounds it reads
    // "analyticsAndStats, saveLoadMaster". A reference the controller does not check would leave
    // the text unchanged and fail in its own round.
    for (const auto& [name, unset] : references) {
        unset();
        expected += expected.empty() ? "" : ", ";
        expected += name;
        EXPECT_EQ(game->MissingReferences(), expected);
    }
}

// A reference to a destroyed object has to count as missing just like one never set. The frame run
// by Step lets the destruction take effect before the check.
TEST_F(StartUpTest, ADestroyedReferenceIsMissing) {
    scene.Destroy(camera->GetGameObject());
    Step();
    EXPECT_EQ(game->MissingReferences(), "cameraMaster");
}

// --- Connections made at start-up ---

using WiringTest = GameMasterFixture;

TEST_F(WiringTest, EachChannelCallsItsListenersInTableOrder) {
    gui->levelCoins = 5;
    struct Case {
        const char* channel;
        std::function<void()> raise;
        Calls expected;
    };
    const Case cases[] = {
        {"hat progress: saved (below)", [&] { hats->onHatProgressChanged.Raise(); }, {}},
        // Before the death below: a race that a death has decided is not settled again.
        {"player track complete: decides",
         [&] { human->onLevelComplete.Raise(); },
         {"Human.StopPlayer", "Bot.IsPlayerFinished", "Human.PlayerWin", "Human.StopPlayer",
          "Analytics.LevelCompleted", "Gui.OpenLevelCompleteWindow 1",
          "Level.CurrentLevelCompleted"}},
        // In the next race: a race the finish has settled takes no death.
        {"death: ends, reports, takes back",
         [&] {
             game->ClearGame();
             calls.clear();
             human->onPlayerDead.Raise();
         },
         {"onEndGame", "Stats.Stop", "Gui.EndGame", "Analytics.LevelFailed 5", "Gui.PlayerLose"}},
        {"pickup: counted",
         [&] { human->onCollectableItemCollected.Raise(item); },
         {"Gui.CollectableItemCollected Coin"}},
        {"start: reported", [&] { game->onStartGame.Raise(); }, {"Analytics.StartLevel"}},
        {"lose: reports, takes back",
         [&] { human->onPlayerLose.Raise(); },
         {"Analytics.LevelFailed 0", "Gui.PlayerLose"}},
        {"win: reported", [&] { human->onPlayerWin.Raise(); }, {"Analytics.LevelCompleted"}},
        {"bot track complete: ending pose",
         [&] { bot->onLevelComplete.Raise(); },
         {"Human.IsPlayerFinished", "Bot.PlayerWin"}},
        {"drag: player, then camera",
         [&] { input->onDragPosChanged.Raise(-0.5f); },
         {"Human.ChangeScaleCorrected -0.5", "Camera.ChangeScale -0.5"}},
        {"gap: bot difficulty",
         [&] { stats->onUpdateDistanceBetweenPlayerAndBot.Raise(25); },
         {"Bot.UpdateDistance 25"}},
    };
    for (const Case& c : cases) EXPECT_EQ(CallsOf(c.raise), c.expected) << c.channel;
}

// A row of the table says which channel it connects: running its connection adds one listener
// to that channel and to no other.
TEST_F(WiringTest, EachConnectionAddsOneListenerToTheChannelItNames) {
    // Maps the name a connection row gives as its source to a function that reads the live
    // listener count, so that counts can be taken again after each connection.
    const std::map<std::string, std::function<int()>> channels = {
        {"HatsMaster.onHatProgressChanged",
         [&] { return hats->onHatProgressChanged.ListenerCount(); }},
        {"HumanPlayer.onPlayerDead", [&] { return human->onPlayerDead.ListenerCount(); }},
        {"HumanPlayer.onCollectableItemCollected",
         [&] { return human->onCollectableItemCollected.ListenerCount(); }},
        {"HumanPlayer.onLevelComplete", [&] { return human->onLevelComplete.ListenerCount(); }},
        {"GameMaster.onStartGame", [&] { return game->onStartGame.ListenerCount(); }},
        {"HumanPlayer.onPlayerLose", [&] { return human->onPlayerLose.ListenerCount(); }},
        {"HumanPlayer.onPlayerWin", [&] { return human->onPlayerWin.ListenerCount(); }},
        {"BotPlayer.onLevelComplete", [&] { return bot->onLevelComplete.ListenerCount(); }},
        {"InputMaster.onDragPosChanged", [&] { return input->onDragPosChanged.ListenerCount(); }},
        {"StatsMaster.onUpdateDistanceBetweenPlayerAndBot",
         [&] { return stats->onUpdateDistanceBetweenPlayerAndBot.ListenerCount(); }},
    };
    auto counts = [&] {
        std::map<std::string, int> now;
        for (const auto& [name, count] : channels) now[name] = count();
        return now;
    };
    // Fourteen connections spread over ten channels: death has three, lose and drag have two each,
    // and the other seven have one.
    ASSERT_EQ(GameMaster::Connections().size(), 14u);
    for (const GameMaster::Connection& connection : GameMaster::Connections()) {
        // The name is checked first, because the increment below would otherwise create a new
        // entry for an unknown channel and hide the real cause of the failure.
        ASSERT_EQ(channels.count(connection.source), 1u) << connection.source;
        std::map<std::string, int> expected = counts();
        ++expected[connection.source];
        // Start-up has already made these connections, so this adds a second copy. That is why the
        // counts are compared with those taken just before, not with fixed numbers.
        connection.connect(*game);
        EXPECT_EQ(counts(), expected) << connection.source << " -> " << connection.listener;
    }
}

TEST_F(WiringTest, HatProgressSaves) {
    // The capture begins after start-up, so lines logged while loading do not count and exactly
    // one line is expected.
    LogCapture lines;
    hats->onHatProgressChanged.Raise();
    ASSERT_EQ(lines.Lines().size(), 1u);
    EXPECT_EQ(lines.Lines()[0], "json_string save: " + save->ToJsonString());
}

// --- Life cycle ---

using LifeCycleTest = GameMasterFixture;

// The exact calls of a race start, shared by the tests below. Analytics.StartLevel is also what
// raising onStartGame produces in the wiring test.
const Calls kStart = {"Stats.Run",        "Gui.StartGame",  "Analytics.StartLevel",
                      "Human.StartLevel", "Bot.StartLevel", "Tutorial.StartSliderCountdown"};
// A teardown without a rebuild. kCreate holds the rebuilding part separately, because a restart
// uses kClear and kStart while moving to the next level uses kClear and kCreate.
const Calls kClear = {"Time.Clear",   "Gui.Clear",        "Stats.Clear",
                      "Camera.Clear", "Human.ClearLevel", "Bot.ClearLevel"};
const Calls kCreate = {"Human.CreateLevel", "Bot.CreateLevel", "Gui.PrepareLevel",
                       "Tutorial.StartSliderTutorial"};

// Appends the parts in argument order, so an expected sequence can be put together from the lists
// above plus single calls in between.
Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(LifeCycleTest, StartClearAndRestart) {
    EXPECT_EQ(CallsOf([&] { game->StartGame(); }), kStart);
    EXPECT_EQ(CallsOf([&] { game->ClearGame(); }), kClear);
    // The same level again at once: no rebuild, no start window, the level sequence untouched.
    EXPECT_EQ(CallsOf([&] { game->RestartGame(); }), Join({kClear, kStart}));
}

// The win itself advances the level and writes the file; NextLevel only prepares what is now
// current. After one win the stored level is 1 and the number shown is 2.
TEST_F(LifeCycleTest, WinAdvancesAndStoresTheLevelThenNextLevelPreparesIt) {
    game->StartGame();
    human->onLevelComplete.Raise();
    EXPECT_EQ(levels->GetCurrentLevelNumber(), 2);
    EXPECT_EQ(player->GetLevel(), 1);
    EXPECT_NE(ReadSave().find(R"("level":1)"), std::string::npos);
    const Calls next = CallsOf([&] { game->NextLevel(); });
    // The new number is shown first, then the old race is torn down, and only then are the tracks
    // built. The start window comes last, with a delay of 0.1.
    EXPECT_EQ(next, Join({{"Gui.SetLevelNum 2 [1311121121]"},
                          kClear,
                          kCreate,
                          {"Gui.OpenLevelStartWindowDelayed L2 0.1"}}));
}

TEST_F(LifeCycleTest, BotFirstMeansTheRaceIsLostOnceAndTheLevelStays) {
    game->StartGame();
    gui->levelCoins = 7;
    // The flag is what the controller asks for through Bot.IsPlayerFinished when the player
    // arrives. Raising the bot's channel alone does not set it here, so the test does.
    bot->finished = true;
    bot->onLevelComplete.Raise();
    const Calls lost = CallsOf([&] { human->onLevelComplete.Raise(); });
    EXPECT_EQ(lost, (Calls{"Human.StopPlayer", "Bot.IsPlayerFinished", "Human.PlayerLose",
                           "Human.StopPlayer", "Analytics.LevelFailed 7", "Gui.PlayerLose",
                           "Gui.PlayerLose", "Gui.EndGame"}));
    // Gui.PlayerLose appears twice in the list, but the 7 coins are taken from the starting 100
    // once, leaving 93.
    EXPECT_EQ(gui->coins, 93);
    EXPECT_EQ(levels->GetCurrentLevelNumber(), 1);
    EXPECT_EQ(player->GetLevel(), 0);
}

TEST_F(LifeCycleTest, EveryDeathReportIsFollowedByTheTakeBack) {
    game->StartGame();
    gui->levelCoins = 4;
    // A fall raises the death channel, and the body's death raises it again.
    human->onPlayerDead.Raise();
    // The first death reported and took back the 4 coins, so the second reports 0 and the total
    // stays at 100 - 4 = 96.
    const Calls second = CallsOf([&] { human->onPlayerDead.Raise(); });
    EXPECT_EQ(second, (Calls{"onEndGame", "Stats.Stop", "Gui.EndGame", "Analytics.LevelFailed 0",
                             "Gui.PlayerLose"}));
    EXPECT_EQ(gui->coins, 96);
    // The bot runs on and wins when its track completes.
    EXPECT_EQ(CallsOf([&] { bot->onLevelComplete.Raise(); }),
              (Calls{"Human.IsPlayerFinished", "Bot.PlayerWin"}));
    // Restart after a death: the same level at once.
    EXPECT_EQ(CallsOf([&] { game->RestartGame(); }), Join({kClear, kStart}));
    EXPECT_EQ(levels->GetCurrentLevelNumber(), 1);
}

// A double tap on a start control calls StartGame twice: the second call must not start the
// runners, the reports or the countdown again.
TEST_F(LifeCycleTest, ARaceStartsOnceUntilItIsTornDown) {
    EXPECT_EQ(CallsOf([&] { game->StartGame(); }), kStart);
    EXPECT_TRUE(game->IsRaceUnderWay());
    EXPECT_EQ(CallsOf([&] { game->StartGame(); }), Calls{});
    human->onPlayerDead.Raise();
    EXPECT_EQ(CallsOf([&] { game->StartGame(); }), Calls{}) << "a dead race is still under way";
    // Only the teardown makes a new start possible. Neither the repeated start nor the death above
    // ended the race, which is why StartGame made no calls after them.
    EXPECT_EQ(CallsOf([&] { game->ClearGame(); }), kClear);
    EXPECT_FALSE(game->IsRaceUnderWay());
    EXPECT_EQ(CallsOf([&] { game->StartGame(); }), kStart);
    // A restart tears the running race down first, so it starts again.
    EXPECT_EQ(CallsOf([&] { game->RestartGame(); }), Join({kClear, kStart}));
}

// Only the first finish or death decides a race; a finish reported again (a killed finish
// section re-raises it) or after a death opens no window and advances nothing.
TEST_F(LifeCycleTest, ARaceIsDecidedOnce) {
    // levelAfter is the level number shown once the race is decided: 2 after a win from the first
    // level, 1 after a loss or death.
    struct Case {
        const char* name;
        std::function<void()> decide;
        int levelAfter;
    };
    const Case cases[] = {
        {"won", [&] { human->onLevelComplete.Raise(); }, 2},
        {"lost at the finish",
         [&] {
             bot->finished = true;
             human->onLevelComplete.Raise();
             // The flag would otherwise stay set and turn a later finish into a loss.
             bot->finished = false;
         },
         1},
        {"died", [&] { human->onPlayerDead.Raise(); }, 1},
    };
    for (const Case& c : cases) {
        // The winning row advances the level, so it is set back to the first before each race.
        // RestartGame then clears the previous decision without building a new level.
        levels->currentLevel = 0;
        game->RestartGame();
        c.decide();
        EXPECT_TRUE(game->IsRaceDecided()) << c.name;
        EXPECT_EQ(CallsOf([&] { human->onLevelComplete.Raise(); }), Calls{}) << c.name;
        // The handler is also called directly, so the guard has to sit in the method itself and
        // not merely in how the channel is connected.
        EXPECT_EQ(CallsOf([&] { game->HumanLevelComplete(); }), Calls{}) << c.name;
        EXPECT_EQ(levels->GetCurrentLevelNumber(), c.levelAfter) << c.name;
    }
    // The next race is decided afresh.
    game->NextLevel();
    game->StartGame();
    EXPECT_FALSE(game->IsRaceDecided());
    EXPECT_NE(CallsOf([&] { human->onLevelComplete.Raise(); }), Calls{});
}

// A race settled at the finish stays settled: a fall into a hole just past the finish line, the
// body's death after it, the bot's arrival or a second finish report neither takes the coins back
// nor ends the race again (no onEndGame: no restart window over the complete window).
TEST_F(LifeCycleTest, AfterTheFinishSettledTheRaceNothingLaterChangesItsOutcomeOrCoins) {
    struct Settled {
        const char* name;
        bool botFirst;
        int coins;       // the total once settled: the level's 7 kept, or taken back
        int levelAfter;  // the level in play once settled
    };
    struct Later {
        const char* name;
        std::function<void()> happen;
    };
    const Settled settled[] = {{"won", false, 100, 2}, {"lost to the bot", true, 93, 1}};
    const Later later[] = {
        {"death", [&] { human->onPlayerDead.Raise(); }},
        {"fall", [&] { human->PlayerFell(); }},
        {"fall then death",
         [&] {
             human->PlayerFell();
             human->onPlayerDead.Raise();
         }},
        {"bot finish", [&] { bot->onLevelComplete.Raise(); }},
        {"finish again", [&] { human->onLevelComplete.Raise(); }},
    };
    // What only the controller does when a race ends or is settled.
    const auto settles = [](const std::string& call) {
        for (const char* prefix :
             {"onEndGame", "Gui.", "Stats.", "Level.", "Human.PlayerWin", "Human.PlayerLose"}) {
            if (call.rfind(prefix, 0) == 0) return true;
        }
        return false;
    };
    for (const Settled& s : settled) {
        for (const Later& l : later) {
            SCOPED_TRACE(std::string(s.name) + " then " + l.name);
            levels->currentLevel = 0;
            gui->coins = 100;
            game->RestartGame();
            gui->levelCoins = 7;
            bot->finished = s.botFirst;
            human->onLevelComplete.Raise();
            ASSERT_TRUE(game->IsRaceSettledAtFinish());
            ASSERT_EQ(gui->coins, s.coins);
            // Coins still flying when the race is lost land after the take-back and stay.
            if (s.botFirst) gui->levelCoins = 2;
            const int levelCoins = gui->levelCoins;
            const int savedLevel = player->GetLevel();
            human->finished = true;

            const Calls calls = CallsOf(l.happen);
            EXPECT_EQ(std::count_if(calls.begin(), calls.end(), settles), 0)
                << ::testing::PrintToString(calls);
            EXPECT_EQ(gui->coins, s.coins);
            EXPECT_EQ(gui->levelCoins, levelCoins);
            EXPECT_EQ(levels->GetCurrentLevelNumber(), s.levelAfter);
            EXPECT_EQ(player->GetLevel(), savedLevel);
            EXPECT_TRUE(game->IsRaceDecided());
            human->finished = false;
            bot->finished = false;
        }
    }
    // The next race is open to a death again.
    game->RestartGame();
    EXPECT_FALSE(game->IsRaceSettledAtFinish());
    EXPECT_EQ(CallsOf([&] { game->EndGame(); }), (Calls{"onEndGame", "Stats.Stop", "Gui.EndGame"}));
}

// The mirror of the bot's winning case: with the player already finished, the same question leads
// to Bot.PlayerLose.
TEST_F(LifeCycleTest, BotArrivingAfterThePlayerPlaysItsLosingEnd) {
    human->finished = true;
    EXPECT_EQ(CallsOf([&] { game->BotLevelComplete(); }),
              (Calls{"Human.IsPlayerFinished", "Bot.PlayerLose"}));
}

TEST_F(LifeCycleTest, ReportsStopWhenTheRaceIsTornDown) {
    int gaps = 0;
    stats->onUpdateDistanceBetweenPlayerAndBot.AddListener([&](float) { ++gaps; });
    stats->botCharMaster = &scene.CreateObject("BotBody").AddComponent<CharacterMaster>();
    stats->playerCharMaster = &scene.CreateObject("PlayerBody").AddComponent<CharacterMaster>();
    stats->botRoadMaster = &scene.CreateObject("BotRoad").AddComponent<ComplexRoadMaster>();
    stats->playerRoadMaster = &scene.CreateObject("PlayerRoad").AddComponent<ComplexRoadMaster>();
    // Init is repeated so that it runs with both bodies and both roads in place, which the gap
    // report needs.
    stats->Init(0);
    // Three races are won and left through NextLevel. If a teardown let the old reporting go on,
    // the fourth race would report more than one gap in a frame.
    for (int race = 0; race < 3; ++race) {
        game->StartGame();
        Step();
        human->onLevelComplete.Raise();  // won at the finish: nothing stops the reports here
        game->NextLevel();
    }
    game->StartGame();
    // Starting a race reports once by itself. Resetting the counter after the start leaves only
    // the report of the single frame below.
    gaps = 0;
    Step();
    EXPECT_EQ(gaps, 1);
}

// Restoring after a pause gives full speed, 1, and not the 0.4 that was in force before the pause.
TEST_F(LifeCycleTest, TimeControlsForwardToTheTimeController) {
    game->SlowTime();
    EXPECT_FLOAT_EQ(scene.GetTime().TimeScale(), 0.4f);
    game->PauseTime();
    EXPECT_EQ(scene.GetTime().TimeScale(), 0);
    game->RestoreTime();
    EXPECT_EQ(scene.GetTime().TimeScale(), 1);
}

// --- Debug counter ---

TEST(DebugMasterTest, RaisesFromTheTenthTapOnEveryTap) {
    Scene scene;
    DebugMaster& debug = scene.CreateObject("Debug").AddComponent<DebugMaster>();
    std::vector<int> raisedAt;
    // The listener stores the count it sees when called. The expected 10, 11, 12 show that the
    // count has already gone up by then and that it is not reset after the tenth tap.
    debug.onStartDebug.AddListener([&] { raisedAt.push_back(debug.count); });
    for (int i = 0; i < 12; ++i) debug.IncreaseCount();
    EXPECT_EQ(raisedAt, (std::vector<int>{10, 11, 12}));
}

}  // namespace
}  // namespace sizeway
