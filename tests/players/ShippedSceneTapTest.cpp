// Taps on the shipped game's windows as a hurried player makes them: the start window's PLAY
// tapped twice in one frame, and HATS a moment later while the window closes. One race starts,
// its runner moves once per frame and no hat window opens over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/Application.h"
#include "core/Log.h"
#include "core/Preferences.h"
#include "core/Scene.h"
#include "core/Storage.h"
#include "flow/GameMaster.h"
#include "game/GameRegistry.h"
#include "runners/CharacterMaster.h"
#include "runners/ObjMover.h"
#include "support/TempDirectory.h"
#include "ui/WindowBase.h"

namespace sizeway {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ShippedSceneTapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = std::make_unique<Scene>();
        scene->SetStorage(&storage);
        scene->SetPreferences(&preferences);
        std::ostringstream err;
        ASSERT_EQ(LoadGameScene(*scene, AllTypes(), DefaultScenePath(), {}, err), 0) << err.str();
        for (Transform* root : scene->Roots()) {
            if (!game) game = root->GetGameObject().GetComponentInChildren<GameMaster>(true);
        }
        ASSERT_NE(game, nullptr);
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

    testing::TempDirectory data{"shipped-taps"};
    Storage storage{data.Path()};
    Preferences preferences{data / "prefs.json"};
    LogCapture log;
    std::unique_ptr<Scene> scene;
    GameMaster* game = nullptr;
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
    ObjMover* mover = game->humanPlayer->characterMaster
                          ? game->humanPlayer->characterMaster->objMover.Get()
                          : nullptr;
    ASSERT_NE(mover, nullptr);
    int reports = 0;
    mover->onUpdatePosition.AddListener([&reports](float) { ++reports; });
    Step(30);
    EXPECT_EQ(reports, 30) << "the runner moves once per frame, not twice";
}

}  // namespace
}  // namespace sizeway
