#pragma once

// The settings window: the player's sound and haptics switches. Each switch is kept in the
// preferences store as an integer (1 on, 0 off; an absent key counts as on) and is applied at
// once through its channel, which the scene binds to whatever plays the sound or drives the
// vibration. The window shows each switch's state in a text element named by the fields below.
//
// The switch operations are bound in the scene to the window's button connectors. Like the
// window's controls they do nothing unless the window is Opening or Open, so a tap that lands
// while the window closes changes nothing.
//
// The window's export button hands the player's kept races over (exportRaces, which the program
// installs) and shows in one line what came of it.
//
// Each switch also reads at a glance without its caption: the switch element (a button named by
// the fields below) takes the on or the off colour, its knob child sits at the right end when on
// and at the left end when off, and the state text moves to the free end.

#include <functional>
#include <string>

#include "core/base/Math.h"
#include "core/object/EventChannel.h"
#include "core/reflect/ReflectionFwd.h"
#include "ui/WindowBase.h"

namespace sizeway {

class Preferences;

class SettingsWindow : public WindowBase {
  public:
    SIZEWAY_DECLARE_COMPONENT(SettingsWindow, WindowBase)

    /// Preferences key of the sound switch.
    static constexpr const char* kSoundKey = "useSound";
    /// Preferences key of the haptics switch.
    static constexpr const char* kHapticKey = "useHaptic";

    /// The text element inside the visual object that shows the sound switch.
    std::string soundStateName = "SoundState";
    /// The text element inside the visual object that shows the haptics switch.
    std::string hapticStateName = "HapticState";
    /// What a state text reads for a switch that is on, and for one that is off.
    std::string onCaption = "ON";
    std::string offCaption = "OFF";
    /// The switch elements inside the visual object (buttons) whose look follows each switch.
    std::string soundSwitchName = "SoundButton";
    std::string hapticSwitchName = "HapticButton";
    /// Name of the knob element inside a switch element.
    std::string knobName = "Knob";
    /// The switch element's colour when on and when off.
    Color onColor{0.18f, 0.8f, 0.44f, 1};
    Color offColor{0.42f, 0.45f, 0.53f, 1};
    /// The text element inside the visual object that says what the export did.
    std::string exportStateName = "ExportState";
    /// Canvas units from the switch's middle to the knob's middle, rightwards when on.
    float knobTravel = 70;
    /// Raised with the new state after the player switched the sound.
    EventChannel<bool> onSoundSwitched;
    /// Raised with the new state after the player switched haptics.
    EventChannel<bool> onHapticSwitched;

    /// Base binding, then reads both stored switches and shows them.
    void InitContextData() override;
    /// Flips the sound switch, stores it, shows it and raises onSoundSwitched; only while the
    /// window's controls are live.
    void SwitchSound();
    /// Flips the haptics switch, stores it, shows it and raises onHapticSwitched; only while the
    /// window's controls are live.
    void SwitchHaptic();
    /// Hands the kept races over and shows what came of it; only while the window's controls
    /// are live. Shows nothing where no export is installed.
    void ExportRaces();
    /// What the export does (a download in a page, a file beside the data directory on a
    /// desktop), returning the line to show; empty where the program offers none.
    static inline std::function<std::string()> exportRaces;
    /// The stored switch under `key` in `preferences`: true when absent or when there is no store.
    static bool GetSwitch(const Preferences* preferences, const std::string& key);

    static void Describe(TypeBuilder<SettingsWindow>& type);

  private:
    void Switch(const char* key, bool& state, EventChannel<bool>& channel);
    void ShowStates();
    void ShowSwitch(const std::string& switchName, const std::string& stateName, bool on);

    /// The switches as the current opening shows them, read from the store at each opening.
    bool _soundOn = true;
    bool _hapticOn = true;
};

}  // namespace sizeway
