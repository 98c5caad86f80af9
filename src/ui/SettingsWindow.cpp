/*
 * Keeps two on/off switches in step across memory, the preferences store, the captions and the
 * event channels. Opening the window loads both from the store; afterwards the two public
 * operations pass their key, member and channel to Switch, which does the shared work.
 */
#include "ui/SettingsWindow.h"

#include "core/Preferences.h"
#include "core/Reflection.h"
#include "core/Scene.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(SettingsWindow)

void SettingsWindow::Describe(TypeBuilder<SettingsWindow>& type) {
    type.Field("soundStateName", &SettingsWindow::soundStateName);
    type.Field("hapticStateName", &SettingsWindow::hapticStateName);
    type.Field("onCaption", &SettingsWindow::onCaption);
    type.Field("offCaption", &SettingsWindow::offCaption);
    type.Field("onSoundSwitched", &SettingsWindow::onSoundSwitched);
    type.Field("onHapticSwitched", &SettingsWindow::onHapticSwitched);
    type.Operation("SwitchSound", &SettingsWindow::SwitchSound);
    type.Operation("SwitchHaptic", &SettingsWindow::SwitchHaptic);
}

bool SettingsWindow::GetSwitch(const Preferences* preferences, const std::string& key) {
    // Any stored value other than 0 reads as on, and the default of 1 makes an absent key read as
    // on too.
    return !preferences || preferences->GetInt(key, 1) != 0;
}

void SettingsWindow::InitContextData() {
    WindowBase::InitContextData();
    const Preferences* preferences = GetScene().GetPreferences();
    _soundOn = GetSwitch(preferences, kSoundKey);
    _hapticOn = GetSwitch(preferences, kHapticKey);
    // Comes after the base binding, so a state caption wins over a fixed text bound to the same
    // element.
    ShowStates();
}

void SettingsWindow::SwitchSound() {
    Switch(kSoundKey, _soundOn, onSoundSwitched);
}

void SettingsWindow::SwitchHaptic() {
    Switch(kHapticKey, _hapticOn, onHapticSwitched);
}

// The state parameter refers to the member itself, so flipping it also changes what ShowStates
// reads. The channel is raised last, when the store and the captions already hold the new value.
void SettingsWindow::Switch(const char* key, bool& state, EventChannel<bool>& channel) {
    if (!ControlsLive()) return;
    state = !state;
    // Without a store the switch still applies for this run; it is only not remembered.
    if (Preferences* preferences = GetScene().GetPreferences())
        preferences->SetInt(key, state ? 1 : 0);
    ShowStates();
    channel.Raise(state);
}

void SettingsWindow::ShowStates() {
    if (!windowObject) return;
    const std::vector<Text*> texts = windowObject->GetComponentsInChildren<Text>(true);
    SetTextField(soundStateName, _soundOn ? onCaption : offCaption, texts);
    SetTextField(hapticStateName, _hapticOn ? onCaption : offCaption, texts);
}

}  // namespace sizeway
