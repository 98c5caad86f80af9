/*
 * Fills a hat cell from its hat's state and passes the button's clicks on as hatClicked, carrying
 * the hat that Init stored.
 */
#include "ui/HatVisual.h"

#include "core/Reflection.h"
#include "ui/HatPicture.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(HatVisual)

void HatVisual::Describe(TypeBuilder<HatVisual>& type) {
    type.Field("currentImage", &HatVisual::currentImage);
    type.Field("progressImage", &HatVisual::progressImage);
    type.Field("currentChosenHatObject", &HatVisual::currentChosenHatObject);
    type.Field("hatClicked", &HatVisual::hatClicked);
    type.Field("button", &HatVisual::button);
    type.Operation("Clicked", &HatVisual::Clicked);
}

void HatVisual::Init(Hat* currentHat, bool currentChosenHat) {
    hat = currentHat;
    // With no hat the cell keeps its earlier look and its button gets no listener.
    if (!currentHat) return;
    // Read once: sprite, model colour and button all follow this copy, so a hat opened later still
    // looks locked until Init runs again.
    hatIsOpened = currentHat->GetIsOpened();
    if (currentImage) {
        currentImage->sprite = hatIsOpened ? currentHat->coloredSprite : currentHat->graySprite;
        if (currentHat->hatTemplate)
            HatPicture::Draw(*currentHat->hatTemplate, currentImage->GetGameObject(), !hatIsOpened);
    }
    if (button) button->interactable = hatIsOpened;
    // A locked hat gets no marker even when it is passed as the chosen one.
    if (hatIsOpened && currentChosenHat) UpdateCurrentHat(true);
    if (button) button->onClick.AddListener(this, &HatVisual::Clicked);
    if (progressImage) progressImage->SetFillAmount(currentHat->GetProgress());
}

void HatVisual::UpdateCurrentHat(bool isCurrentHat) {
    if (currentChosenHatObject) currentChosenHatObject->SetActive(isCurrentHat);
}

void HatVisual::Clicked() {
    hatClicked.Raise(hat.Get());
}

}  // namespace sizeway
