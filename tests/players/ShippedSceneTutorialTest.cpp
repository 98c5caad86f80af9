// The first minute of the shipped game, headless, on the program's own turn: the first lesson
// asks within seconds of PLAY, holds the race while it waits for the gesture, asks twice before
// a player who never touches the screen meets the door unprepared, and a player who answers late
// still passes. A death at the door opens the restart window naming the door and its gesture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedGameFixture.h"
#include "app/Application.h"
#include "app/players/IdlePlayer.h"
#include "app/run/GameTurn.h"
#include "core/base/Log.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/ui/Image.h"
#include "core/ui/InterfaceInput.h"
#include "core/ui/RectTransform.h"
#include "core/ui/Text.h"
#include "flow/GameMaster.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "runners/CharacterMaster.h"
#include "runners/HapticMaster.h"
#include "runners/HumanPlayer.h"
#include "support/TempDirectory.h"
#include "tutorial/FingerSwipe.h"
#include "tutorial/TutorialStage.h"
#include "ui/GuiMaster.h"
#include "ui/RestartWindow.h"

namespace sizeway {
namespace {

constexpr long kFrames = 120 * 60;
constexpr const char* kFirstStage = "GrowTall";

// Taps the windows' buttons and leaves the drag area alone until the first lesson asks for the
// second time; then drags the runner as tall as it goes and holds it there.
class LatePlayer : public AutomaticPlayer {
  public:
    explicit LatePlayer(const TutorialStage& stage) : AutomaticPlayer("late"), stage_(stage) {}

  protected:
    void Race(Scene& scene, InterfaceInput& input) override {
        (void)scene;
        if (!DragHeld() && stage_._isRunning && stage_._asked >= 2) PressDragArea(input);
        if (DragHeld()) DragTo(input, 1);
    }

  private:
    const TutorialStage& stage_;
};

class ShippedSceneTutorialTest : public testing::ShippedGameFixture {
  protected:
    ShippedSceneTutorialTest() : ShippedGameFixture("shipped-tutorial") {}

    void SetUp() override {
        ShippedGameFixture::SetUp();
        if (HasFatalFailure()) return;
        for (Transform* root : scene->Roots()) {
            GameObject& object = root->GetGameObject();
            if (!restart) restart = object.GetComponentInChildren<RestartWindow>(true);
            for (TutorialStage* s : object.GetComponentsInChildren<TutorialStage>(true)) {
                if (s->name == kFirstStage) stage = s;
            }
        }
        ASSERT_TRUE(game->humanPlayer && game->guiMaster);
        ASSERT_TRUE(stage) << "the first level's lesson";
        game->guiMaster->onStartGame.AddListener([this] { playAt = frame; });
        stage->onStart.AddListener([this](TutorialStage*) { askedAt = frame; });
        stage->onEnd.AddListener([this](TutorialStage*) { endedAt = frame; });
        game->humanPlayer->onPlayerWin.AddListener([this] { ++wins; });
        game->humanPlayer->onPlayerDead.AddListener([this] {
            if (diedAt < 0) diedAt = frame;
        });
    }
    void TearDown() override {
        scene.reset();
        HapticMaster::pulse = nullptr;
        HapticMaster::Init(false);
    }

    /// Plays the first race with `player` until `done` holds or the frames run out.
    template <typename Done>
    void Play(AutomaticPlayer& player, Done done) {
        HeadlessFrontEnd frontEnd(GameTurn::kFixedFrame, HeadlessFrontEnd::kScreenSize);
        InterfaceInput input(*scene);
        RunOptions run;
        run.frames = kFrames;
        run.beforeFrame = [&player](Scene& played, InterfaceInput& queued) {
            player.BeforeFrame(played, queued);
        };
        GameTurn turn(frontEnd, *scene, input, run);
        while (!done() && turn.Play()) ++frame;
    }
    static float Seconds(long frames) { return static_cast<float>(frames) * GameTurn::kFixedFrame; }

    RestartWindow* restart = nullptr;
    TutorialStage* stage = nullptr;
    long frame = 0;
    long playAt = -1;
    long askedAt = -1;
    long endedAt = -1;
    long diedAt = -1;
    int wins = 0;
};

TEST_F(ShippedSceneTutorialTest, TheFirstLessonAsksWithinFiveSecondsOfPlay) {
    IdlePlayer player;
    Play(player, [this] { return askedAt >= 0; });
    ASSERT_GE(playAt, 0);
    ASSERT_GE(askedAt, playAt);
    EXPECT_LE(Seconds(askedAt - playAt), 5.0f);
    EXPECT_GE(stage->asks, 2);
}

// The idle player still loses the first level, but only once the lesson has asked twice: its
// race from the first ask to the death lasts at least the two asks.
TEST_F(ShippedSceneTutorialTest, TheIdleRaceOutlastsBothAsksAndStillEndsInADeath) {
    IdlePlayer player;
    Play(player, [this] { return diedAt >= 0; });
    ASSERT_GE(askedAt, 0);
    ASSERT_GE(diedAt, 0) << "a player who never touches the screen loses";
    EXPECT_EQ(stage->_asked, 2);
    EXPECT_GE(Seconds(endedAt - askedAt), stage->asks * stage->maxTime - 0.1f);
    EXPECT_GE(Seconds(diedAt - askedAt), stage->asks * stage->maxTime);
    EXPECT_LT(scene->GetTime().TimeScale(), 1.01f);
}

TEST_F(ShippedSceneTutorialTest, APlayerWhoAnswersTheSecondAskPassesTheDoor) {
    LatePlayer player(*stage);
    Play(player, [this] { return wins > 0 || diedAt >= 0; });
    EXPECT_EQ(stage->_asked, 2);
    EXPECT_TRUE(stage->_isComplete);
    EXPECT_LT(diedAt, 0) << "the late gesture is in time for the door";
    EXPECT_FALSE(game->humanPlayer->characterMaster->_knockOut);
    EXPECT_EQ(wins, 1);
}

TEST_F(ShippedSceneTutorialTest, TheRestartWindowAfterADeathAtTheFirstDoorNamesIt) {
    ASSERT_TRUE(restart) << "the restart window";
    IdlePlayer player;
    Play(player, [this] { return restart->windowObject.Get() != nullptr; });
    ASSERT_TRUE(restart->windowObject) << "the restart window opened";
    Text* title = nullptr;
    Text* cause = nullptr;
    for (Text* text : restart->windowObject->GetComponentsInChildren<Text>(true)) {
        if (text->GetGameObject().Name() == "Title") title = text;
        if (text->GetGameObject().Name() == "CauseField") cause = text;
    }
    ASSERT_TRUE(title && cause);
    EXPECT_EQ(title->text, "Knocked out!");
    EXPECT_EQ(cause->text, "Too short for the blue door - slide down to grow tall");
    const Color blue = RestartWindow::ParseColour("#2f8fe8");
    EXPECT_EQ(cause->color, blue) << "in the door's own colour";
}

// WCAG's relative luminance of an sRGB colour.
float Luminance(Color c) {
    const auto linear = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(Color a, Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `over` drawn with its alpha on an opaque `under`.
Color Over(Color over, Color under) {
    const auto mix = [&](float o, float u) { return o * over.a + u * (1 - over.a); };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), 1};
}

// Every hint's text reads at 4.5:1 or better on its backing whatever lies behind it (white is
// the worst case for white text), and the hints stay on the player's half, clear of the bot's
// lane.
TEST_F(ShippedSceneTutorialTest, TheHintsReadClearlyOnThePlayersHalfOfTheScreen) {
    std::vector<const GameObject*> hints;
    for (const TutorialStage* s : {stage}) hints.push_back(s->tutorialTemplate.Get());
    for (Transform* root : scene->Roots()) {
        if (Transform* hint = root->Find("Slider Hint")) hints.push_back(&hint->GetGameObject());
    }
    ASSERT_EQ(hints.size(), 2u) << "the lesson's overlay and the slider hint";
    const Color white{1, 1, 1, 1};
    for (const GameObject* hint : hints) {
        ASSERT_TRUE(hint);
        int backed = 0;
        for (const Image* backing : hint->GetComponentsInChildren<Image>(true)) {
            const std::vector<Text*> texts =
                backing->GetGameObject().GetComponentsInChildren<Text>(true);
            if (texts.empty()) continue;
            ++backed;
            const RectTransform* rect = backing->GetGameObject().GetComponent<RectTransform>();
            ASSERT_TRUE(rect);
            EXPECT_LE(rect->anchoredPosition.x + rect->sizeDelta.x / 2, 0)
                << backing->GetGameObject().Name() << " of " << hint->Name()
                << " stays on the player's (left) half";
            const Color behind = Over(backing->color, white);
            for (const Text* text : texts) {
                EXPECT_GE(Contrast(Over(text->color, behind), behind), 4.5f)
                    << text->GetGameObject().Name() << " in " << hint->Name();
            }
        }
        EXPECT_EQ(backed, 1) << hint->Name() << " has one backing behind its texts";
        EXPECT_TRUE(hint->GetComponentInChildren<FingerSwipe>(true))
            << hint->Name() << " shows the gesture with a moving finger";
    }
}

}  // namespace
}  // namespace sizeway
