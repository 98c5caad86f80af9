/*
 * Keeps two on/off switches in step across the preferences store, the window's elements and the
 * bound channels. InitContextData loads both states and shows them; SwitchSound and SwitchHaptic
 * share Switch, which flips, stores, redraws and raises in that order. ShowStates redraws both
 * switches from _soundOn and _hapticOn, whichever one changed. ExportRaces stands apart and just
 * shows the line its callback returns.
 */
#include "ui/SettingsWindow.h"

#include "core/io/Preferences.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "core/ui/RectTransform.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(SettingsWindow)

void SettingsWindow::Describe(TypeBuilder<SettingsWindow>& type) {
    type.Field("soundStateName", &SettingsWindow::soundStateName);
    type.Field("hapticStateName", &SettingsWindow::hapticStateName);
    type.Field("onCaption", &SettingsWindow::onCaption);
    type.Field("offCaption", &SettingsWindow::offCaption);
    type.Field("soundSwitchName", &SettingsWindow::soundSwitchName);
    type.Field("hapticSwitchName", &SettingsWindow::hapticSwitchName);
    type.Field("knobName", &SettingsWindow::knobName);
    type.Field("onColor", &SettingsWindow::onColor);
    type.Field("offColor", &SettingsWindow::offColor);
    type.Field("knobTravel", &SettingsWindow::knobTravel);
    type.Field("exportStateName", &SettingsWindow::exportStateName);
    type.Field("onSoundSwitched", &SettingsWindow::onSoundSwitched);
    type.Field("onHapticSwitched", &SettingsWindow::onHapticSwitched);
    type.Operation("SwitchSound", &SettingsWindow::SwitchSound);
    type.Operation("SwitchHaptic", &SettingsWindow::SwitchHaptic);
    type.Operation("ExportRaces", &SettingsWindow::ExportRaces);
}

bool SettingsWindow::GetSwitch(const Preferences* preferences, const std::string& key) {
    // Only a stored 0 reads as off; a missing key falls back to 1, and other integers count as on.
    return !preferences || preferences->GetInt(key, 1) != 0;
}

void SettingsWindow::InitContextData() {
    WindowBase::InitContextData();
    const Preferences* preferences = GetScene().GetPreferences();
    _soundOn = GetSwitch(preferences, kSoundKey);
    _hapticOn = GetSwitch(preferences, kHapticKey);
    ShowStates();
}

void SettingsWindow::SwitchSound() {
    // The state goes in by reference, so Switch flips the member itself.
    Switch(kSoundKey, _soundOn, onSoundSwitched);
}

void SettingsWindow::SwitchHaptic() {
    Switch(kHapticKey, _hapticOn, onHapticSwitched);
}

void SettingsWindow::ExportRaces() {
    // Testing exportRaces matters because calling an empty std::function throws.
    if (!ControlsLive() || !exportRaces || !windowObject) return;
    const std::string shown = exportRaces();
    SetTextField(exportStateName, shown, windowObject->GetComponentsInChildren<Text>(true));
}

void SettingsWindow::Switch(const char* key, bool& state, EventChannel<bool>& channel) {
    if (!ControlsLive()) return;
    state = !state;
    // Without a store the switch still applies for this run; it is only not remembered.
    if (Preferences* preferences = GetScene().GetPreferences())
        preferences->SetInt(key, state ? 1 : 0);
    ShowStates();
    // Raised last, so listeners run when the store and the window already have the new state.
    channel.Raise(state);
}

void SettingsWindow::ShowStates() {
    // This check also covers ShowSwitch, which uses windowObject without testing it.
    if (!windowObject) return;
    const std::vector<Text*> texts = windowObject->GetComponentsInChildren<Text>(true);
    SetTextField(soundStateName, _soundOn ? onCaption : offCaption, texts);
    SetTextField(hapticStateName, _hapticOn ? onCaption : offCaption, texts);
    ShowSwitch(soundSwitchName, soundStateName, _soundOn);
    ShowSwitch(hapticSwitchName, hapticStateName, _hapticOn);
}

void SettingsWindow::ShowSwitch(const std::string& switchName, const std::string& stateName,
                                bool on) {
    GameObject* element = nullptr;
    for (Button* button : windowObject->GetComponentsInChildren<Button>(true)) {
        // The first button with the name is taken; without one, the colour and positions are
        // skipped but the caption has already been set.
        if (button->GetGameObject().Name() == switchName) {
            element = &button->GetGameObject();
            break;
        }
    }
    if (!element) return;
    if (auto* image = element->GetComponent<Image>()) image->color = on ? onColor : offColor;
    // The sign mirrors the layout. With knobTravel at 70, on puts the knob at 70 and the caption
    // at -42; off puts them at -70 and 42.
    const float side = on ? 1.0f : -1.0f;
    // Only the element's own children are moved, so the knob and the state text must sit directly
    // under the button.
    for (Transform* child : element->GetTransform().Children()) {
        auto* rect = child->GetGameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        // The caption takes the free end, a little nearer the middle than the knob.
        if (child->GetGameObject().Name() == knobName)
            rect->anchoredPosition.x = side * knobTravel;
        else if (child->GetGameObject().Name() == stateName)
            rect->anchoredPosition.x = -side * knobTravel * 0.6f;
    }
}

}  // namespace sizeway
