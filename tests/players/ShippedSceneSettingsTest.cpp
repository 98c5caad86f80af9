// The shipped game's settings window, played through its buttons with pointer taps: the gear on
// the start window opens it over the hidden start window, each switch is stored in the
// preferences and applied at once, a tap while it closes changes nothing, the stored switches
// hold at the next start, and the automatic players never open it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "app/Application.h"
#include "app/players/AutomaticPlayer.h"
#include "app/players/PlayerFactory.h"
#include "core/base/Log.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/ui/Button.h"
#include "core/ui/InterfaceInput.h"
#include "core/ui/Text.h"
#include "game/GameRegistry.h"
#include "runners/HapticMaster.h"
#include "sound/SoundMaster.h"
#include "support/ShippedGame.h"
#include "support/TempDirectory.h"
#include "ui/SettingsWindow.h"

namespace sizeway {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTapPointer = 7;

class ShippedSceneSettingsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        scene.reset();
        HapticMaster::Init(false);
        SettingsWindow::exportRaces = nullptr;
    }

    void Load() {
        std::string err;
        scene = testing::LoadShippedGame(storage, preferences, err);
        ASSERT_TRUE(scene) << err;
        input = std::make_unique<InterfaceInput>(*scene);
        start = Window("StartLevelWindow");
        GameObject* holder = scene->Find("SettingsWindow", true);
        settings = holder ? holder->GetComponent<SettingsWindow>() : nullptr;
        ASSERT_TRUE(start && settings);
        settings->onSoundSwitched.AddListener([this](bool on) { sounds.push_back(on); });
        settings->onHapticSwitched.AddListener([this](bool on) { haptics.push_back(on); });
    }

    WindowBase* Window(const char* name) const {
        GameObject* object = scene->Find(name, true);
        return object ? object->GetComponent<WindowBase>() : nullptr;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            input->Dispatch();
            scene->RunFrame(kFrame);
        }
    }
    bool WaitOpen(const WindowBase& window, float seconds = 3) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (window.GetState() == WindowState::Open) return true;
            Step();
        }
        return window.GetState() == WindowState::Open;
    }
    /// Taps the centre of `window`'s button `name` as a finger does: down one frame, up the next.
    /// False when the window shows no such button.
    bool Tap(const WindowBase& window, const std::string& name) {
        if (!window.windowObject) return false;
        for (Button* button : window.windowObject->GetComponentsInChildren<Button>(true)) {
            if (button->GetGameObject().Name() != name) continue;
            input->HitTest(input->ScreenSize() * 0.5f);  // hands the screen size to the canvas
            Vector2 point;
            if (!AutomaticPlayer::ButtonCentre(*button, point)) return false;
            input->PointerDown(kTapPointer, point);
            Step();
            input->PointerUp(kTapPointer, point);
            Step();
            return true;
        }
        return false;
    }
    std::string StateText(const std::string& name) const {
        if (!settings->windowObject) return "<closed>";
        for (Text* text : settings->windowObject->GetComponentsInChildren<Text>(true)) {
            if (text->GetGameObject().Name() == name) return text->text;
        }
        return "<none>";
    }
    bool StartShown() const { return start->windowObject && start->windowObject->ActiveSelf(); }
    void OpenSettings() {
        ASSERT_TRUE(WaitOpen(*start));
        ASSERT_TRUE(Tap(*start, "SettingsButton"));
        ASSERT_TRUE(WaitOpen(*settings));
    }

    testing::TempDirectory data{"shipped-settings"};
    Storage storage{data.Path()};
    Preferences preferences{data / "prefs.json"};
    LogCapture log;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<InterfaceInput> input;
    WindowBase* start = nullptr;
    SettingsWindow* settings = nullptr;
    std::vector<bool> sounds;
    std::vector<bool> haptics;
};

TEST_F(ShippedSceneSettingsTest, EachSwitchIsStoredShownAndAppliedAtOnce) {
    Load();
    OpenSettings();
    EXPECT_FALSE(StartShown()) << "the start window's texts do not show through";
    EXPECT_EQ(start->GetState(), WindowState::Open);
    ASSERT_TRUE(HapticMaster::useHaptic);

    struct Case {
        const char* button;
        const char* state;
        const char* key;
        std::vector<bool>* raised;
    };
    const Case cases[] = {{"SoundButton", "SoundState", SettingsWindow::kSoundKey, &sounds},
                          {"HapticButton", "HapticState", SettingsWindow::kHapticKey, &haptics}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(StateText(c.state), "ON");
        EXPECT_FALSE(preferences.HasKey(c.key)) << "nothing is stored before a switch";
        ASSERT_TRUE(Tap(*settings, c.button));
        EXPECT_EQ(preferences.GetInt(c.key, -1), 0);
        EXPECT_EQ(StateText(c.state), "OFF");
        EXPECT_EQ(*c.raised, std::vector<bool>{false});
        ASSERT_TRUE(Tap(*settings, c.button));
        EXPECT_EQ(preferences.GetInt(c.key, -1), 1);
        EXPECT_EQ(StateText(c.state), "ON");
        EXPECT_EQ(*c.raised, (std::vector<bool>{false, true}));
    }
    // Haptics apply through the game's switch; the sound through the channel the scene binds
    // to the sound object.
    ASSERT_TRUE(Tap(*settings, "HapticButton"));
    EXPECT_FALSE(HapticMaster::useHaptic);
    ASSERT_TRUE(Tap(*settings, "HapticButton"));
    EXPECT_TRUE(HapticMaster::useHaptic);
    GameObject* soundObject = scene->Find("Sound");
    SoundMaster* sound = soundObject ? soundObject->GetComponent<SoundMaster>() : nullptr;
    ASSERT_TRUE(sound);
    ASSERT_TRUE(Tap(*settings, "SoundButton"));
    EXPECT_FALSE(sound->IsSoundOn());
    ASSERT_TRUE(Tap(*settings, "SoundButton"));
    EXPECT_TRUE(sound->IsSoundOn());

    ASSERT_TRUE(Tap(*settings, "CloseButton"));
    Step(60);
    EXPECT_EQ(settings->GetState(), WindowState::Closed);
    EXPECT_TRUE(StartShown()) << "the start window shows again once the settings have gone";
    EXPECT_EQ(start->GetState(), WindowState::Open);
    EXPECT_TRUE(Tap(*start, "PlayButton"));
    Step(30);
    EXPECT_EQ(start->GetState(), WindowState::Closed) << "the start window works as before";
}

TEST_F(ShippedSceneSettingsTest, TapsWhileTheWindowClosesChangeNoSwitch) {
    Load();
    OpenSettings();
    ASSERT_TRUE(Tap(*settings, "CloseButton"));
    ASSERT_EQ(settings->GetState(), WindowState::Closing);
    ASSERT_TRUE(Tap(*settings, "SoundButton"));
    ASSERT_TRUE(Tap(*settings, "HapticButton"));
    // A direct call, as any other binding would make it, is refused the same way.
    settings->SwitchSound();
    EXPECT_FALSE(preferences.HasKey(SettingsWindow::kSoundKey));
    EXPECT_FALSE(preferences.HasKey(SettingsWindow::kHapticKey));
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(haptics.empty());
    EXPECT_TRUE(HapticMaster::useHaptic);
}

TEST_F(ShippedSceneSettingsTest, TheExportButtonShowsWhatTheExportSaidAndIsDeadWhileClosing) {
    int exports = 0;
    SettingsWindow::exportRaces = [&exports] {
        ++exports;
        return "Saved: data-races-" + std::to_string(exports) + ".replays";
    };
    Load();
    OpenSettings();
    EXPECT_EQ(StateText("ExportState"), "");
    ASSERT_TRUE(Tap(*settings, "ExportButton"));
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(StateText("ExportState"), "Saved: data-races-1.replays");
    // The switches are untouched by it.
    EXPECT_FALSE(preferences.HasKey(SettingsWindow::kSoundKey));
    ASSERT_TRUE(Tap(*settings, "CloseButton"));
    ASSERT_TRUE(Tap(*settings, "ExportButton"));
    EXPECT_EQ(exports, 1) << "a tap while the window closes exports nothing";
    // A program without an export (a replay's playback) shows nothing and does not fail.
    SettingsWindow::exportRaces = nullptr;
    Step(60);
    OpenSettings();
    ASSERT_TRUE(Tap(*settings, "ExportButton"));
    EXPECT_EQ(StateText("ExportState"), "");
}

TEST_F(ShippedSceneSettingsTest, StoredSwitchesHoldAtTheNextStart) {
    preferences.SetInt(SettingsWindow::kSoundKey, 0);
    preferences.SetInt(SettingsWindow::kHapticKey, 0);
    Load();
    Step();
    EXPECT_FALSE(HapticMaster::useHaptic) << "the stored haptics switch applies at start-up";
    OpenSettings();
    EXPECT_EQ(StateText("SoundState"), "OFF");
    EXPECT_EQ(StateText("HapticState"), "OFF");
    ASSERT_TRUE(Tap(*settings, "SoundButton"));
    EXPECT_EQ(preferences.GetInt(SettingsWindow::kSoundKey, -1), 1);
    EXPECT_EQ(sounds, std::vector<bool>{true});
}

// The hat and settings windows open over the start window; the start window's visual object is
// hidden until the one over it has closed, so their texts never show through each other.
TEST_F(ShippedSceneSettingsTest, AWindowOverTheStartWindowHidesItUntilItHasClosed) {
    Load();
    const std::pair<const char*, const char*> cases[] = {{"HatsButton", "SelectHatWindow"},
                                                         {"SettingsButton", "SettingsWindow"}};
    for (const auto& [button, name] : cases) {
        SCOPED_TRACE(name);
        WindowBase* over = Window(name);
        ASSERT_NE(over, nullptr);
        ASSERT_TRUE(WaitOpen(*start));
        ASSERT_TRUE(StartShown());
        ASSERT_TRUE(Tap(*start, button));
        EXPECT_FALSE(StartShown()) << "hidden from the start of the opening";
        ASSERT_TRUE(WaitOpen(*over));
        EXPECT_FALSE(StartShown());
        ASSERT_TRUE(Tap(*over, "CloseButton"));
        EXPECT_FALSE(StartShown()) << "still hidden while the window over it closes";
        Step(60);
        EXPECT_EQ(over->GetState(), WindowState::Closed);
        EXPECT_TRUE(StartShown());
    }
}

// The players tap only the buttons of their table, in the window the manager holds; the gear is
// not among them. Each plays long enough to start a race and meet the windows that follow it.
TEST_F(ShippedSceneSettingsTest, TheAutomaticPlayersNeverOpenTheSettings) {
    for (const char* name : {"perfect", "novice", "random"}) {
        SCOPED_TRACE(name);
        Load();
        std::string error;
        std::unique_ptr<AutomaticPlayer> player = MakeAutomaticPlayer(name, error);
        ASSERT_TRUE(player) << error;
        int openings = 0;
        settings->onWindowStartOpening.AddListener([&openings] { ++openings; });
        const auto starts = std::count(log.Lines().begin(), log.Lines().end(), "SDK START LEVEL");
        for (int i = 0; i < 40 * 60; ++i) {
            player->BeforeFrame(*scene, *input);
            Step();
        }
        EXPECT_GT(std::count(log.Lines().begin(), log.Lines().end(), "SDK START LEVEL"), starts)
            << "the player started a race";
        EXPECT_EQ(openings, 0);
        EXPECT_FALSE(preferences.HasKey(SettingsWindow::kSoundKey));
        EXPECT_FALSE(preferences.HasKey(SettingsWindow::kHapticKey));
    }
}

}  // namespace
}  // namespace sizeway
