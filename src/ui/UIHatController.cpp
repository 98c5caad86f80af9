#include "ui/UIHatController.h"

#include <algorithm>

#include "core/Reflection.h"
#include "core/Scene.h"
#include "runners/HapticMaster.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(UIHatController)

void UIHatController::Describe(TypeBuilder<UIHatController>& type) {
    type.Field("newHatObject", &UIHatController::newHatObject);
    type.Field("hatFiller", &UIHatController::hatFiller);
    type.Field("hatPercentText", &UIHatController::hatPercentText);
    type.Field("grayHatUI", &UIHatController::grayHatUI);
    type.Field("coloredHatUI", &UIHatController::coloredHatUI);
    type.Field("hatUpdateDelta", &UIHatController::hatUpdateDelta);
    type.Field("onLastHat", &UIHatController::onLastHat);
}

void UIHatController::Init(Hat* newHat, bool lastHat) {
    if (lastHat) onLastHat.Raise();
    currentHat = newHat;
    if (!newHat) return;
    _currentHatPercent = newHat->GetProgress();
    _nextHatPercent = _currentHatPercent + hatUpdateDelta;
    newHat->UpdateProgress(hatUpdateDelta);
    _progress = 0;
    _isWorking = true;
    if (grayHatUI) grayHatUI->sprite = newHat->graySprite;
    if (hatFiller) hatFiller->sprite = newHat->graySprite;
    if (coloredHatUI) coloredHatUI->sprite = newHat->coloredSprite;
    if (newHatObject) newHatObject->SetActive(false);
}

void UIHatController::Update() {
    Component::Update();
    if (!_isWorking) return;
    _progress += GetScene().GetTime().DeltaTime();
    float fill =
        _currentHatPercent + (_nextHatPercent - _currentHatPercent) * std::min(_progress, 1.0f);
    if (fill > kCompleteFill) {
        if (newHatObject) newHatObject->SetActive(true);
        // Felt as the new hat comes up, where the device can.
        HapticMaster::Haptic(HapticEvent::Hat, GetScene().GetTime().RealtimeSinceStartup());
        _isWorking = false;
        fill = 1;
    }
    if (currentHat && hatPercentText) hatPercentText->text = currentHat->GetFormattedProgress();
    if (hatFiller) hatFiller->SetFillAmount(fill);
}

}  // namespace sizeway
