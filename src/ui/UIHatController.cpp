/*
 * Runs the hat unlock animation in two stages joined by the progress members. Init reads the hat's
 * progress before applying the step, so both ends of the fill come from the same old value, then
 * prepares the pictures and sets the working flag. Update interpolates between those two ends
 * until the fill passes the threshold, and does nothing while the flag is down. Both stages draw
 * the fill through ShowFill.
 */
#include "ui/UIHatController.h"

#include <algorithm>

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "runners/HapticMaster.h"
#include "ui/HatPicture.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(UIHatController)

void UIHatController::Describe(TypeBuilder<UIHatController>& type) {
    type.Field("newHatObject", &UIHatController::newHatObject);
    type.Field("hatFiller", &UIHatController::hatFiller);
    type.Field("hatPercentText", &UIHatController::hatPercentText);
    type.Field("grayHatUI", &UIHatController::grayHatUI);
    type.Field("coloredHatUI", &UIHatController::coloredHatUI);
    type.Field("progressCaption", &UIHatController::progressCaption);
    type.Field("hatUpdateDelta", &UIHatController::hatUpdateDelta);
    type.Field("onLastHat", &UIHatController::onLastHat);
}

void UIHatController::Init(Hat* newHat, bool lastHat) {
    if (lastHat) onLastHat.Raise();
    currentHat = newHat;
    if (!newHat) return;
    // Must be read before UpdateProgress, or the step would count twice in the end value: 0.5 with
    // a delta of 0.25 gives a fill from 0.5 to 0.75.
    _currentHatPercent = newHat->GetProgress();
    _nextHatPercent = _currentHatPercent + hatUpdateDelta;
    newHat->UpdateProgress(hatUpdateDelta);
    _progress = 0;
    _isWorking = true;
    if (grayHatUI) grayHatUI->sprite = newHat->graySprite;
    if (hatFiller) hatFiller->sprite = newHat->graySprite;
    if (coloredHatUI) coloredHatUI->sprite = newHat->coloredSprite;
    if (newHatObject) newHatObject->SetActive(false);
    if (progressCaption) progressCaption->SetActive(true);
    DrawPictures(*newHat);
    ShowFill(_currentHatPercent);
}

void UIHatController::DrawPictures(const Hat& hat) {
    if (!hat.hatTemplate) return;
    const GameObject& model = *hat.hatTemplate;
    if (grayHatUI) HatPicture::Draw(model, grayHatUI->GetGameObject(), true);
    if (hatFiller) HatPicture::Draw(model, hatFiller->GetGameObject(), false);
    if (coloredHatUI) HatPicture::Draw(model, coloredHatUI->GetGameObject(), false);
}

void UIHatController::ShowFill(float fill) {
    if (!hatFiller) return;
    hatFiller->SetFillAmount(fill);
    HatPicture::Reveal(hatFiller->GetGameObject(), fill);
}

void UIHatController::Update() {
    Component::Update();
    if (!_isWorking) return;
    _progress += GetScene().GetTime().DeltaTime();
    float fill =
        _currentHatPercent + (_nextHatPercent - _currentHatPercent) * std::min(_progress, 1.0f);
    // The comparison is strict and the fill takes one second, so from 0.75 to 1 the threshold is
    // crossed just after 0.96 seconds. Clearing the flag below makes the marker and the haptic
    // fire once per Init.
    if (fill > kCompleteFill) {
        if (newHatObject) newHatObject->SetActive(true);
        if (progressCaption) progressCaption->SetActive(false);
        // Felt as the new hat comes up, where the device can.
        HapticMaster::Haptic(HapticEvent::Hat, GetScene().GetTime().RealtimeSinceStartup());
        _isWorking = false;
        fill = 1;
    }
    if (currentHat && hatPercentText) hatPercentText->text = currentHat->GetFormattedProgress();
    ShowFill(fill);
}

}  // namespace sizeway
