#include "ui/SettingsWindow.h"

#include "core/Preferences.h"
#include "core/Scene.h"

namespace sizeway {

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
    return !preferences || preferences->GetInt(key, 1) != 0;
}

void SettingsWindow::InitContextData() {
    WindowBase::InitContextData();
    ShowStates();
}

void SettingsWindow::SwitchSound() { Switch(kSoundKey, onSoundSwitched); }

void SettingsWindow::SwitchHaptic() { Switch(kHapticKey, onHapticSwitched); }

void SettingsWindow::Switch(const std::string& key, EventChannel<bool>& channel) {
    if (!ControlsLive()) return;
    Preferences* preferences = GetScene().GetPreferences();
    const bool on = !GetSwitch(preferences, key);
    // Without a store the switch still applies for this run; it is only not remembered.
    if (preferences) preferences->SetInt(key, on ? 1 : 0);
    ShowStates();
    channel.Raise(on);
}

void SettingsWindow::ShowStates() {
    if (!windowObject) return;
    const Preferences* preferences = GetScene().GetPreferences();
    const std::vector<Text*> texts = windowObject->GetComponentsInChildren<Text>(true);
    auto caption = [&](const char* key) { return GetSwitch(preferences, key) ? onCaption : offCaption; };
    SetTextField(soundStateName, caption(kSoundKey), texts);
    SetTextField(hapticStateName, caption(kHapticKey), texts);
}

}  // namespace sizeway
