// Every automatic player taps the button that the button table names in the open window, at the
// centre of the button's rectangle as the canvas maps it onto the screen, once the window has
// come up; other windows and other buttons are left alone.

#include <memory>

#include "PlayerFixture.h"
#include "app/players/IdlePlayer.h"
#include "app/players/PerfectPlayer.h"
#include "app/players/RandomPlayer.h"
#include "runners/HumanPlayer.h"

namespace sizeway {
namespace {

// Adds a HumanPlayer runner to the shared fixture before each test. The base SetUp has to run
// first, since the runner is built on what it prepares.
class WindowButtonTest : public testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        BuildRunner<HumanPlayer>();
    }
};

// Maps 0 to the idle player, 1 to the perfect one and any other number to the random one, so a
// loop over 0, 1 and 2 covers all three.
std::unique_ptr<AutomaticPlayer> MakePlayer(int kind) {
    if (kind == 0) return std::make_unique<IdlePlayer>();
    if (kind == 1) return std::make_unique<PerfectPlayer>();
    return std::make_unique<RandomPlayer>();
}

TEST_F(WindowButtonTest, EachPlayerTapsTheStartButtonOnceTheWindowIsOpen) {
    BuildInterface();
    WindowBase& start = MakeWindow("StartLevelWindow", "PlayButton", {200, -300});
    for (int kind = 0; kind < 3; ++kind) {
        auto player = MakePlayer(kind);
        // The window and the click counter are shared by the three rounds, so each round starts
        // from zero clicks and has to leave the window closed for the next.
        clicks = 0;
        manager->OpenWindow("StartLevelWindow");
        Play(*player, 10);
        EXPECT_EQ(clicks, 0) << player->Name() << " waits while the window opens";
        Play(*player, 80);
        EXPECT_EQ(clicks, 1) << player->Name();
        EXPECT_EQ(start.GetState(), WindowState::Closed) << player->Name();
        EXPECT_FALSE(manager->currentWindow) << player->Name();
    }
}

TEST_F(WindowButtonTest, TheTapLandsOnTheButtonsCentreForEveryScreen) {
    struct Case {
        Vector2 screen;
        Vector2 position;
    };
    // Positions are offsets from the screen's centre in canvas units. The expected point below
    // works out as half the screen plus the offset times the scale factor, so the third row gives
    // (360, 640) at any scale.
    const Case cases[] = {{{1080, 1920}, {200, -300}},
                          {{540, 960}, {-250, 600}},
                          {{720, 1280}, {0, 0}},
                          {{1440, 1920}, {350, 750}}};
    BuildInterface();
    for (const Case& c : cases) {
        input.SetScreenSize(c.screen);
        input.Dispatch();  // the canvases learn the screen size, as every frame does
        // Windows of earlier cases stay in the scene, so each is named after its screen width, as
        // in W1080, and the player gets a table that holds just that window.
        const std::string name = "W" + std::to_string(static_cast<int>(c.screen.x));
        MakeWindow(name, "Go", c.position);
        IdlePlayer player;
        player.buttons = {{name, "Go"}};
        manager->OpenWindow(name);
        ASSERT_TRUE(manager->currentWindow);
        ASSERT_EQ(manager->currentWindow->name, name);
        Play(player, 5);
        const Button* button =
            manager->currentWindow->windowObject->GetComponentInChildren<Button>();
        Vector2 point;
        ASSERT_TRUE(AutomaticPlayer::ButtonCentre(*button, point));
        const float scale = canvas->ScaleFactor();
        EXPECT_NEAR(point.x, (c.screen.x / scale / 2 + c.position.x) * scale, 0.01f);
        EXPECT_NEAR(point.y, (c.screen.y / scale / 2 + c.position.y) * scale, 0.01f);
        // A tap goes to whatever object the hit test finds, so the computed centre has to find the
        // button's own.
        EXPECT_EQ(input.HitTest(point), &button->GetGameObject());
        clicks = 0;
        Play(player, 60);
        EXPECT_EQ(clicks, 1) << c.screen.x << " x " << c.screen.y;
    }
}

TEST_F(WindowButtonTest, UnknownWindowsAndOtherButtonsAreNotTapped) {
    BuildInterface();
    MakeWindow("SelectHatWindow", "PlayButton");
    MakeWindow("StartLevelWindow", "HatsButton");
    IdlePlayer player;
    manager->OpenWindow("SelectHatWindow");
    Play(player, 120);
    EXPECT_EQ(clicks, 0) << "no entry of the table names this window";
    manager->currentWindow->CloseWindow();
    Play(player, 30);
    manager->OpenWindow("StartLevelWindow");
    Play(player, 120);
    EXPECT_EQ(clicks, 0) << "the window has no button of the name in the table";
}

TEST_F(WindowButtonTest, AWindowThatStaysOpenIsTappedAgainOnlyAfterAPause) {
    BuildInterface();
    MakeWindow("RestartLevelWindow", "RestartButton", {0, 0}, false);
    IdlePlayer player;
    manager->OpenWindow("RestartLevelWindow");
    // The first tap has to fall within the 20 extra steps; the two intervals then bring the second
    // and third. A fourth would be due only after a third interval.
    Play(player, 20 + 2 * AutomaticPlayer::kTapInterval);
    EXPECT_EQ(clicks, 3) << "a tap when it opened and one after each pause";
}

}  // namespace
}  // namespace sizeway
