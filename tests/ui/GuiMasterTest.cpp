// The HUD: coins counted on arrival, the take-back, the bars ordered by the leader, and the
// windows it opens with their field values.

#include <algorithm>
#include <string>
#include <vector>

#include "core/object/RoutineFramePool.h"
#include "core/render/Camera.h"
#include "core/ui/Canvas.h"
#include "core/ui/CanvasScaler.h"
#include "core/ui/RectTransform.h"
#include "core/ui/Slider.h"
#include "support/AllocationCounter.h"
#include "track/CollectableItem.h"
#include "ui/GuiMaster.h"
#include "ui/UiFixture.h"

namespace sizeway::testing {
namespace {

// Tests drive a GuiMaster wired by hand to a small scene: a canvas with a coin counter and a
// hidden coin template, two race bars, the text fields and three windows. SetUp must assign these
// links before a test calls Init, which fills the texts and bars from the PlayerData. Coins then
// launches flights; the total, the level's count and the player's record move when a flight lands,
// so tests step time or force the landings before reading them. Windows get their values as they
// open and are read back through their text fields.
class GuiMasterTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        player = &scene.CreateObject("PlayerData").AddComponent<PlayerData>();
        scene.CreateObject("Camera").AddComponent<Camera>();

        GameObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<CanvasScaler>();
        RectTransform& canvasRect = canvasObject.AddComponent<RectTransform>();
        GameObject& counter = scene.CreateObject("CoinsCounter", &canvasObject.GetTransform());
        counter.AddComponent<RectTransform>().anchoredPosition = {300, 800};
        GameObject& coin = scene.CreateObject("FlyCoin", &canvasObject.GetTransform());
        coin.AddComponent<RectTransform>();
        FlyToUIPoint& effect = coin.AddComponent<FlyToUIPoint>();
        effect.targetPosition = counter.GetComponent<RectTransform>();
        effect.canvasRectT = &canvasRect;
        effect.canvasScaler = canvasObject.GetComponent<CanvasScaler>();
        // The template stays inactive and is never counted as a coin itself; flights are made by
        // copies placed beside it under the same canvas.
        coin.SetActive(false);

        GameObject& bars = scene.CreateObject("Bars");
        // The two bars take sibling places 3 and 4, behind three plain children, so a change of
        // leader must swap those two places and not simply move a bar to the front of the list.
        for (int i = 0; i < 5; ++i) {
            GameObject& child =
                scene.CreateObject("Child" + std::to_string(i), &bars.GetTransform());
            if (i == 3) botBar = &child.AddComponent<Slider>();
            if (i == 4) playerBar = &child.AddComponent<Slider>();
        }
        inRace = &scene.CreateObject("InRace");

        gui = &scene.CreateObject("Gui").AddComponent<GuiMaster>();
        gui->playerData = player;
        gui->playerProgressBar = playerBar;
        gui->botProgressBar = botBar;
        gui->coinsText = &scene.CreateObject("Coins").AddComponent<Text>();
        gui->keysText = &scene.CreateObject("Keys").AddComponent<Text>();
        gui->scoresText = &scene.CreateObject("Scores").AddComponent<Text>();
        gui->levelText = &scene.CreateObject("LevelNum").AddComponent<Text>();
        gui->coinsTarget = &counter;
        gui->flyCoinTemplate = &effect;
        gui->_windowsManager = manager;
        gui->levelGUI = {inRace};

        // One set of fields serves all three windows: the start window fills StartLevelField,
        // while the complete and restart windows fill the counts.
        const std::vector<Element> fields{{Element::Text, "ScoresField", ""},
                                          {Element::Text, "KeysField", ""},
                                          {Element::Text, "CoinsField", ""},
                                          {Element::Text, "LevelField", ""},
                                          {Element::Text, "StartLevelField", ""}};
        complete = &MakeWindow("CompleteLevelWindow", MakeTemplate("CompleteT", fields));
        start = &MakeWindow("StartLevelWindow", MakeTemplate("StartT", fields));
        restart = &MakeWindow("RestartLevelWindow", MakeTemplate("RestartT", fields));
    }

    // Launches the flights without stepping time, so unless flyDuration is 0 nothing is counted
    // yet when this returns.
    void Coins(int count) {
        for (int i = 0; i < count; ++i) gui->StartCoinFlight({0, 0, 5});
    }
    // Lets 1.1 seconds pass after the call so the closing can finish; a window opened while
    // another is still open is refused.
    void Close(WindowBase& window) {
        window.CloseWindow();
        StepSeconds(1.1f);
    }
    // The bar with the higher index is drawn later and so lies on top.
    int Sibling(const Slider* bar) const { return bar->GetTransform().GetSiblingIndex(); }

    PlayerData* player = nullptr;
    GuiMaster* gui = nullptr;
    Slider* playerBar = nullptr;
    Slider* botBar = nullptr;
    GameObject* inRace = nullptr;
    WindowBase* complete = nullptr;
    WindowBase* start = nullptr;
    WindowBase* restart = nullptr;
};

TEST_F(GuiMasterTest, InitShowsTheSavedCoinTotal) {
    for (const int saved : {0, 12}) {
        player->SetCoins(saved);
        // The HUD's own total is zeroed between passes, so the 12 of the second pass can only come
        // from the player's record.
        gui->_coins = 0;
        gui->Init();
        EXPECT_EQ(gui->coinsText->text, std::to_string(saved));
        EXPECT_EQ(gui->keysText->text, "0");
        EXPECT_EQ(gui->scoresText->text, "0");
        EXPECT_FLOAT_EQ(playerBar->Value(), 0);
        EXPECT_FLOAT_EQ(botBar->Value(), 0);
        EXPECT_FALSE(inRace->ActiveSelf());
    }
}

TEST_F(GuiMasterTest, ACoinCountsWhenItsFlightLands) {
    gui->Init();
    Coins(1);
    ASSERT_EQ(gui->flyToUIPoints.size(), 1u);
    // The handle is copied because the list drops the effect on landing, and the test still has to
    // look at it afterwards.
    Handle<FlyToUIPoint> effect = gui->flyToUIPoints[0];
    EXPECT_TRUE(effect->isFlyRunning);
    EXPECT_EQ(gui->_coins, 0);
    // The two steps bracket the landing: at 0.9 seconds the coin is still in the air, at 1.1 it
    // has been counted.
    StepSeconds(0.9f);
    EXPECT_EQ(gui->_coins, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(gui->_coins, 1);
    EXPECT_EQ(gui->GetLevelCoins(), 1);
    EXPECT_EQ(player->GetCoins(), 1);
    EXPECT_EQ(gui->coinsText->text, "1");
    EXPECT_TRUE(gui->flyToUIPoints.empty());
    // One more frame gives a pending destruction time to take effect, so a handle that is still
    // set shows the effect was kept.
    Step();
    ASSERT_TRUE(effect) << "a landed effect waits for the next coin";
    EXPECT_FALSE(effect->GetGameObject().ActiveSelf()) << "and is hidden meanwhile";
}

// A landed effect flies the next coin as a fresh copy of the template would: from the template's
// scale (not the shrunk one it landed with), last among its siblings (drawn over what came
// before), and counted once (the HUD's listener is not added again).
TEST_F(GuiMasterTest, LandedCoinEffectsFlyAgainAsFreshCopies) {
    FlyToUIPoint& templ = *gui->flyCoinTemplate;
    // Shrink factor, scale and start position all get unusual values, so an effect reused with its
    // landed scale or place fails the checks below.
    templ.targetScaleMult = 0.5f;
    templ.GetTransform().SetLocalScale({2, 2, 2});
    templ.GetComponent<RectTransform>()->anchoredPosition = {-40, 25};
    gui->Init();
    Coins(2);
    // A copy of the list, not a reference, since the landings empty the original.
    const std::vector<Handle<FlyToUIPoint>> first = gui->flyToUIPoints;
    StepSeconds(1.2f);
    ASSERT_EQ(gui->_coins, 2);
    Transform& parent = *templ.GetTransform().Parent();
    // This object goes behind the two waiting effects in the sibling order, so they are last again
    // only if reuse moves them there. It is included in the object count taken next.
    scene.CreateObject("Later", &parent);
    const std::size_t objects = parent.Children().size();

    Coins(2);
    ASSERT_EQ(gui->flyToUIPoints.size(), 2u);
    EXPECT_EQ(parent.Children().size(), objects) << "no new copies";
    for (const Handle<FlyToUIPoint>& effect : gui->flyToUIPoints) {
        // Either waiting effect may be handed out first; only that both are old ones matters.
        const bool reused = effect == first[0] || effect == first[1];
        EXPECT_TRUE(reused);
        EXPECT_TRUE(effect->GetGameObject().ActiveSelf());
        EXPECT_TRUE(effect->isFlyRunning);
        EXPECT_EQ(effect->GetTransform().LocalScale(), (Vector3{2, 2, 2}));
        EXPECT_EQ(effect->startPos, (Vector2{-40, 25}));
    }
    // The two coins take the last two places in the order they were launched.
    const int last = static_cast<int>(objects) - 1;
    EXPECT_EQ(gui->flyToUIPoints[0]->GetTransform().GetSiblingIndex(), last - 1);
    EXPECT_EQ(gui->flyToUIPoints[1]->GetTransform().GetSiblingIndex(), last);
    StepSeconds(1.2f);
    // With a listener added twice, each of the two reused effects would count double and the total
    // would be 6.
    EXPECT_EQ(gui->_coins, 4);
    EXPECT_EQ(player->GetCoins(), 4);

    // Die still destroys: an effect ended that way is never handed out again.
    Coins(1);
    // The newest flight is at the back of the list. Ending it leaves one waiting effect, so the
    // two coins below need that one and a new copy.
    Handle<FlyToUIPoint> died = gui->flyToUIPoints.back();
    died->Die();
    Step();
    EXPECT_FALSE(died);
    Coins(2);
    // Only a lower bound is checked, and the loop looks at the last two entries, which are the
    // flights just launched.
    ASSERT_GE(gui->flyToUIPoints.size(), 2u);
    for (auto it = gui->flyToUIPoints.end() - 2; it != gui->flyToUIPoints.end(); ++it) {
        EXPECT_TRUE(*it);
        EXPECT_TRUE((*it)->isFlyRunning);
    }
}

// Once an effect waits, a picked-up coin's whole flight, from the pick-up to the landing and
// the count, makes no heap allocation.
TEST_F(GuiMasterTest, ACoinFlownByAWaitingEffectAllocatesNothing) {
    gui->Init();
    // The first flight creates the copy and pays for its allocations; the count is read only after
    // it has landed, so the second flight is measured alone.
    Coins(1);
    StepSeconds(1.2f);
    ASSERT_EQ(gui->_coins, 1);
    const uint64_t before = AllocationCount();
    Coins(1);
    StepSeconds(1.2f);
    // Sanitizer builds take every routine frame, the flight's too, from the heap.
    EXPECT_EQ(AllocationCount() - before, RoutineFramePool::Pooling() ? 0u : 1u);
    EXPECT_EQ(gui->_coins, 2);
}

TEST_F(GuiMasterTest, CoinsInFlightLandBeforeTheCompleteWindowReadsTheCounts) {
    gui->Init();
    Coins(3);
    gui->UpdateKeys(2);
    // The fraction is cut, not rounded: 41.9 is shown as 41.
    gui->UpdateScores(41.9f);
    // No time is stepped after the launch, so the three coins can be in the window's text only if
    // opening it lands them first.
    gui->OpenLevelCompleteWindow(7);
    EXPECT_EQ(gui->_coins, 3);
    EXPECT_TRUE(gui->flyToUIPoints.empty());
    EXPECT_EQ(TextOf(*complete, "CoinsField"), "3");
    EXPECT_EQ(TextOf(*complete, "KeysField"), "2");
    EXPECT_EQ(TextOf(*complete, "ScoresField"), "41");
    EXPECT_EQ(TextOf(*complete, "LevelField"), "Level 7");
    EXPECT_EQ(complete->windowBaseContext.fieldsValues,
              (std::vector<FieldConnector>{{"ScoresField", "41"},
                                           {"KeysField", "2"},
                                           {"CoinsField", "3"},
                                           {"LevelField", "Level 7"}}));
    EXPECT_FALSE(inRace->ActiveSelf());
}

// The record follows the take-back at once: a save made before the next coin lands must not
// store coins the player lost.
TEST_F(GuiMasterTest, LosingTakesTheLevelsCoinsBackFromTheTotalAndTheRecordAtOnce) {
    player->SetCoins(10);
    gui->Init();
    Coins(2);
    StepSeconds(1.1f);
    ASSERT_EQ(gui->_coins, 12);
    ASSERT_EQ(player->GetCoins(), 12);

    // The level earned 2 of the 12, so the loss leaves 10. Total and record are checked before any
    // frame passes; only the shown text lags behind.
    gui->PlayerLose();
    EXPECT_EQ(gui->_coins, 10);
    EXPECT_EQ(player->GetCoins(), 10);
    StepSeconds(gui->coinCountDownTime + 0.1f);
    EXPECT_EQ(gui->coinsText->text, "10") << "the counter ends on the total";
    // Taking the same 2 coins back again would leave 8.
    gui->PlayerLose();
    EXPECT_EQ(gui->_coins, 10) << "a second take-back changes nothing";
    EXPECT_EQ(player->GetCoins(), 10);

    // Clear and StartGame begin a new level, without which a coin landing after a loss stays
    // uncounted.
    gui->Clear();
    gui->StartGame();
    Coins(1);
    StepSeconds(1.1f);
    EXPECT_EQ(gui->_coins, 11) << "the next level counts its coins again";
    EXPECT_EQ(player->GetCoins(), 11);
}

// The lost coins leave the counter where the player sees them go: the shown count steps down
// frame by frame to the total, never up and never in one jump.
TEST_F(GuiMasterTest, ALostLevelsCoinsCountDownOverSeveralFrames) {
    player->SetCoins(5);
    gui->Init();
    Coins(20);
    StepSeconds(1.1f);
    ASSERT_EQ(gui->coinsText->text, "25");

    gui->PlayerLose();
    // Read before any frame is stepped, so the first entry shows that the loss itself leaves the
    // text at 5 + 20 = 25.
    std::vector<int> shown{std::stoi(gui->coinsText->text)};
    // The limit of 600 frames keeps a count that never ends from hanging the test.
    while (gui->IsCountingCoinsDown() && shown.size() < 600) {
        Step();
        shown.push_back(std::stoi(gui->coinsText->text));
    }
    EXPECT_EQ(shown.front(), 25) << "the count starts from what was shown";
    EXPECT_EQ(shown.back(), 5);
    // Sorted when read backwards means no value is higher than the one before it; repeated values
    // are allowed.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "it only counts down";
    std::vector<int> values = shown;
    // Runs of equal values shrink to one, which leaves the distinct numbers shown. From 25 down to
    // 5 there are at most 21, and at least 10 must appear.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    EXPECT_GE(values.size(), 10u) << "a count-down, not a jump";
    EXPECT_GE(shown.size(), 20u) << "spread over a good part of a second";
    EXPECT_EQ(player->GetCoins(), 5) << "the record took them back at once";
}

// A level started while the counter still counts shows the true total at once.
TEST_F(GuiMasterTest, ACountDownEndsWhenTheTotalChanges) {
    gui->Init();
    Coins(10);
    StepSeconds(1.1f);
    gui->PlayerLose();
    Step();
    ASSERT_TRUE(gui->IsCountingCoinsDown());
    gui->Clear();
    gui->StartGame();
    // The loss brought the total back to 0, so adding 3 makes it 3. The change has to stop the
    // running count-down, or later frames would overwrite the text.
    gui->UpdateCoins(3);
    EXPECT_FALSE(gui->IsCountingCoinsDown());
    EXPECT_EQ(gui->coinsText->text, "3");
    StepSeconds(1);
    EXPECT_EQ(gui->coinsText->text, "3") << "the stopped count-down writes nothing more";
}

// Whichever comes first, the take-back or the landing of the coins still in flight (a death
// ends the race first, a race lost at the finish takes back first), a lost level keeps none of
// its coins, in the total or in the record.
TEST_F(GuiMasterTest, CoinsInFlightAtALossAreNeverKept) {
    struct Case {
        const char* name;
        bool endFirst;
    };
    // Each case starts at 5, lands one coin for 6 and has two more in flight. Ending first lands
    // those two, for 8, and the loss takes back 3; losing first takes back 1, and the two then
    // land without counting.
    for (const Case c : {Case{"died", true}, Case{"lost at the finish", false}}) {
        player->SetCoins(5);
        gui->_coins = 0;
        gui->Init();
        gui->Clear();
        gui->StartGame();
        Coins(1);
        StepSeconds(1.1f);
        Coins(2);
        if (c.endFirst) gui->EndGame();
        gui->PlayerLose();
        if (!c.endFirst) gui->EndGame();
        // Long enough for the counter to finish counting down, so the text can be compared with
        // the total.
        StepSeconds(1.2f);
        EXPECT_EQ(gui->_coins, 5) << c.name;
        EXPECT_EQ(gui->GetLevelCoins(), 0) << c.name;
        EXPECT_EQ(player->GetCoins(), 5) << c.name;
        EXPECT_EQ(gui->coinsText->text, "5") << c.name;
        EXPECT_TRUE(gui->flyToUIPoints.empty()) << c.name;
    }
    // A flight that outlives the loss lands uncounted as well.
    gui->Clear();
    gui->StartGame();
    Coins(1);
    // The race is not ended here, so the flight goes on after the loss and lands by itself while
    // time is stepped.
    gui->PlayerLose();
    StepSeconds(1.2f);
    EXPECT_EQ(gui->_coins, 5);
    EXPECT_EQ(player->GetCoins(), 5);
}

TEST_F(GuiMasterTest, ReceiveAllNowLandsEveryFlightOnce) {
    gui->Init();
    Coins(4);
    int landings = 0;
    for (auto& effect : gui->flyToUIPoints)
        effect->onEndFlying.AddListener([&](FlyToUIPoint*) { ++landings; });
    gui->ReceiveAllNow();
    // The second call finds no flights left, and the time stepped after it runs past the normal
    // landing moment; neither may raise onEndFlying again.
    gui->ReceiveAllNow();
    StepSeconds(1.2f);
    EXPECT_EQ(landings, 4);
    EXPECT_EQ(gui->_coins, 4);
}

TEST_F(GuiMasterTest, ClearKeepsTheTotalAndTheOldScoreText) {
    gui->Init();
    gui->UpdateScores(5);
    Coins(1);
    gui->ReceiveAllNow();
    // Clear zeroes the level's coins and the score value, but the score text keeps its 5 until
    // something writes it again.
    gui->Clear();
    EXPECT_EQ(gui->_coins, 1);
    EXPECT_EQ(gui->GetLevelCoins(), 0);
    EXPECT_FLOAT_EQ(gui->_scores, 0);
    EXPECT_EQ(gui->scoresText->text, "5");
}

// One pair of reports. Shares are what is left of the race, so the smaller one leads.
struct BarStep {
    float player;  // remaining share reported for the player (<= 0: none)
    float bot;
    bool playerOnTop;
};

TEST_F(GuiMasterTest, TheLeadersBarIsDrawnOnTop) {
    gui->Init();
    const BarStep steps[] = {
        {0.9f, 0.8f, false},  // bot ahead: the starting order holds
        {0.7f, 0.8f, true},   // player passes
        {0.7f, 0.7f, true},   // equal: unchanged
        {0.6f, 0.5f, false},  // bot passes back
        {0.0f, 0.4f, false},  // the player's finish report leaves the bar
    };
    for (const BarStep& step : steps) {
        // The bot reports first in each step, and the leader is checked only after both reports
        // are in.
        gui->UpdateBotProgress(step.bot);
        gui->UpdatePlayerProgress(step.player);
        EXPECT_EQ(gui->isPlayerFirst, step.playerOnTop) << step.player << " " << step.bot;
        // Places are checked here only while the player leads; the opposite order is checked once
        // after the loop.
        if (!gui->isPlayerFirst) continue;
        EXPECT_EQ(Sibling(playerBar), 4);
        EXPECT_EQ(Sibling(botBar), 3);
    }
    EXPECT_EQ(Sibling(botBar), 4);
    EXPECT_EQ(Sibling(playerBar), 3);
    // The bar shows the part already run: the last share above 0 was 0.6, which gives 1 - 0.6 =
    // 0.4.
    EXPECT_FLOAT_EQ(playerBar->Value(), 0.4f) << "a share of 0 leaves the bar where it was";
}

TEST_F(GuiMasterTest, OnlyTheLaterOfTwoDelayedStartWindowsOpens) {
    Level first;
    first.name = "First";
    Level second;
    second.name = "Second";
    gui->OpenLevelStartWindowDelayed(first, 0.1f);
    StepSeconds(0.05f);
    gui->OpenLevelStartWindowDelayed(second, 0.1f);
    // The first window was due at 0.10 seconds and the second, asked for at 0.05, is due at 0.15.
    // At 0.13 neither may be open; at 0.18 the second is.
    StepSeconds(0.08f);
    EXPECT_FALSE(start->windowObject);
    StepSeconds(0.05f);
    EXPECT_EQ(TextOf(*start, "StartLevelField"), "Second");
    Close(*start);
    StepSeconds(0.5f);
    EXPECT_FALSE(start->windowObject) << "the first opening was cancelled";
}

TEST_F(GuiMasterTest, RestartWindowShowsTheCountsAndWindowsAreRefusedWhileOneIsOpen) {
    gui->Init();
    Level level;
    level.name = "Meadow";
    gui->OpenLevelStartWindow(level);
    // The start window is still open, so this request is dropped, not queued; the restart window
    // has to be asked for again after the close.
    gui->OpenRestartWindow();
    EXPECT_FALSE(restart->windowObject);
    Close(*start);

    gui->UpdateKeys(1);
    gui->OpenRestartWindow();
    EXPECT_EQ(TextOf(*restart, "KeysField"), "1");
    EXPECT_EQ(TextOf(*restart, "CoinsField"), "0");
    EXPECT_EQ(TextOf(*restart, "LevelField"), "");
}

TEST_F(GuiMasterTest, TheInRaceInterfaceShowsOnlyWhileARaceRuns) {
    int started = 0;
    int ended = 0;
    gui->onStartGame.AddListener([&] { ++started; });
    gui->onEndGame.AddListener([&] { ++ended; });
    gui->Init();
    gui->StartGame();
    EXPECT_TRUE(inRace->ActiveSelf());
    gui->EndGame();
    EXPECT_FALSE(inRace->ActiveSelf());
    gui->StartGame();
    // Clear hides the interface without raising onEndGame, which is why two starts are matched by
    // only one end.
    gui->Clear();
    EXPECT_FALSE(inRace->ActiveSelf());
    EXPECT_EQ(started, 2);
    EXPECT_EQ(ended, 1);
}

TEST_F(GuiMasterTest, LevelNumberAndKeys) {
    gui->SetLevelNum(7);
    EXPECT_EQ(gui->levelText->text, "7");
    gui->UpdateKeys(1);
    gui->UpdateKeys(1);
    // PlayerLose takes back the level's coins only, so the two keys stay.
    gui->PlayerLose();
    EXPECT_EQ(gui->keysText->text, "2") << "keys are never taken back";
}

TEST_F(GuiMasterTest, APickedUpCoinFliesAndHidesWhileAKeyCountsAtOnce) {
    gui->Init();
    auto& coin = scene.CreateObject("Coin").AddComponent<CollectableItem>();
    auto& key = scene.CreateObject("Key").AddComponent<CollectableItem>();
    // Only the key sets its type; an item left at the default is handled as a coin.
    key.collectableItemType = CollectableItemType::Key;
    gui->CollectableItemCollected(&coin);
    gui->CollectableItemCollected(&key);
    EXPECT_EQ(gui->keysText->text, "1");
    EXPECT_FALSE(coin.GetGameObject().ActiveSelf()) << "the coin is hidden when picked up";
    EXPECT_TRUE(key.GetGameObject().ActiveSelf());
    EXPECT_EQ(gui->_coins, 0) << "a coin counts when its flight lands";
    StepSeconds(2);
    EXPECT_EQ(gui->_coins, 1);
    // A null item is ignored and leaves the total as it was.
    gui->CollectableItemCollected(nullptr);
    EXPECT_EQ(gui->_coins, 1);
}

// The runner collects an item before the HUD counts it; the coin's sound (bound to onCollected
// in the scene) must start once per pickup.
TEST_F(GuiMasterTest, ACoinTheRunnerCollectedSoundsOnceAndCountsOnce) {
    gui->Init();
    auto& coin = scene.CreateObject("Coin").AddComponent<CollectableItem>();
    int sounds = 0;
    coin.onCollected.AddListener([&] { ++sounds; });
    // Collect raises onCollected first, as the runner does. The HUD must then still fly and count
    // the coin, but not raise the event a second time.
    coin.Collect();
    gui->CollectableItemCollected(&coin);
    EXPECT_EQ(sounds, 1);
    EXPECT_FALSE(coin.GetGameObject().ActiveSelf());
    StepSeconds(2);
    EXPECT_EQ(gui->_coins, 1);
}

TEST_F(GuiMasterTest, AFlightOfNoDurationStillCounts) {
    // Set on the template before any copy exists, so the copy takes it over. The coin then lands
    // inside the launch call, and the checks need no stepped frame.
    gui->flyCoinTemplate->flyDuration = 0;
    gui->Init();
    Coins(1);
    EXPECT_EQ(gui->_coins, 1);
    EXPECT_TRUE(gui->flyToUIPoints.empty());
}

}  // namespace
}  // namespace sizeway::testing
