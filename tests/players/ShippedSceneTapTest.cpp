// Taps on the shipped game's windows as a hurried player makes them: PLAY or TRY AGAIN tapped
// twice in one frame, and HATS a moment later while the start window closes. One race starts,
// its runner moves once per frame and no hat window opens over it. And a player who waits on
// the restart window after a fall: the fall and the death both raise the death, yet the race
// sends one failure report.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "ShippedGameFixture.h"
#include "app/Application.h"
#include "core/base/Log.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "flow/GameMaster.h"
#include "game/GameRegistry.h"
#include "runners/CharacterMaster.h"
#include "runners/ObjMover.h"
#include "support/TempDirectory.h"
#include "ui/WindowBase.h"

namespace sizeway {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ShippedSceneTapTest : public testing::ShippedGameFixture {
  protected:
    ShippedSceneTapTest() : ShippedGameFixture("shipped-taps") {}

    void SetUp() override {
        ShippedGameFixture::SetUp();
        if (HasFatalFailure()) return;
        start = Window("StartLevelWindow");
        hats = Window("SelectHatWindow");
        ASSERT_TRUE(start && hats);
    }
    void TearDown() override { scene.reset(); }

    WindowBase* Window(const char* name) const {
        GameObject* object = scene->Find(name, true);
        return object ? object->GetComponent<WindowBase>() : nullptr;
    }
    Button* ButtonOf(const WindowBase& window, const std::string& name) const {
        if (!window.windowObject) return nullptr;
        for (Button* button : window.windowObject->GetComponentsInChildren<Button>(true)) {
            if (button->GetGameObject().Name() == name) return button;
        }
        return nullptr;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) scene->RunFrame(kFrame);
    }
    int Lines(const std::string& line) const {
        return static_cast<int>(std::count(log.Lines().begin(), log.Lines().end(), line));
    }
    int LinesStarting(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(log.Lines().begin(), log.Lines().end(),
                          [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }
    /// Steps until `window` is open; false when it does not open within `seconds`.
    bool WaitOpen(const WindowBase& window, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (window.GetState() == WindowState::Open) return true;
            Step(1);
        }
        return window.GetState() == WindowState::Open;
    }
    /// Counts the player's runner's moves over `frames` frames.
    int MovesOver(int frames) {
        CharacterMaster* body = game->humanPlayer->characterMaster.Get();
        ObjMover* mover = body ? body->objMover.Get() : nullptr;
        if (!mover) return -1;
        int reports = 0;
        Handle<ObjMover> watched(mover);
        const auto id = mover->onUpdatePosition.AddListener([&reports](float) { ++reports; });
        Step(frames);
        if (watched) watched->onUpdatePosition.RemoveListener(id);
        return reports;
    }

    WindowBase* start = nullptr;
    WindowBase* hats = nullptr;
};

TEST_F(ShippedSceneTapTest, ADoubleTapOnPlayThenHatsStartsOneRaceAndOpensNoHatWindow) {
    Step(90);
    ASSERT_EQ(start->GetState(), WindowState::Open);
    Handle<Button> play = ButtonOf(*start, "PlayButton");
    Handle<Button> hatsButton = ButtonOf(*start, "HatsButton");
    ASSERT_TRUE(play && hatsButton);
    play->Click();
    play->Click();
    // HATS within a quarter second, while the window is still closing.
    const int frames = std::min(15, static_cast<int>(start->closeDelay / kFrame) - 2);
    Step(std::max(frames, 1));
    ASSERT_EQ(start->GetState(), WindowState::Closing);
    ASSERT_TRUE(hatsButton);
    hatsButton->Click();

    EXPECT_EQ(Lines("SDK START LEVEL"), 1) << "one race starts";
    EXPECT_EQ(hats->GetState(), WindowState::Closed) << "no hat window opens over the race";
    EXPECT_EQ(MovesOver(30), 30) << "the runner moves once per frame, not twice";
}

// The idle runner falls at the level's first obstacle; the player then waits on the restart
// window well past the body's death, three seconds after the fall.
TEST_F(ShippedSceneTapTest, AFallSendsOneFailureReportAndADoubleTapOnTryAgainOneRestart) {
    WindowBase* restart = Window("RestartLevelWindow");
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(WaitOpen(*start, 3));
    ButtonOf(*start, "PlayButton")->Click();
    ASSERT_TRUE(WaitOpen(*restart, 60)) << "the idle runner falls and the restart window opens";
    Step(5 * 60);
    EXPECT_EQ(LinesStarting("SDK LEVEL FAILED"), 1) << "one race, one failure report";
    EXPECT_EQ(game->analyticsAndStats->IsOutcomeReported(), true);

    Handle<Button> again = ButtonOf(*restart, "RestartButton");
    ASSERT_TRUE(again);
    again->Click();
    again->Click();
    EXPECT_EQ(Lines("SDK START LEVEL"), 2) << "the double tap restarts once";
    EXPECT_EQ(MovesOver(30), 30) << "the runner moves once per frame, not twice";
}

}  // namespace
}  // namespace sizeway
