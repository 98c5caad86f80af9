/*
 * Fills one cell of the hat window from a Hat and passes its clicks on to hatClicked. Init stores
 * the hat and its open state; ShowLevelsToOpen works from that stored state, so it has to come
 * after Init. The scene objects are optional, and each is checked before use.
 */
#include "ui/HatVisual.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/reflect/Reflection.h"
#include "ui/HatPicture.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(HatVisual)

void HatVisual::Describe(TypeBuilder<HatVisual>& type) {
    type.Field("currentImage", &HatVisual::currentImage);
    type.Field("progressImage", &HatVisual::progressImage);
    type.Field("currentChosenHatObject", &HatVisual::currentChosenHatObject);
    type.Field("hatClicked", &HatVisual::hatClicked);
    type.Field("button", &HatVisual::button);
    type.Field("nameText", &HatVisual::nameText);
    type.Field("lockObject", &HatVisual::lockObject);
    type.Field("levelsText", &HatVisual::levelsText);
    type.Operation("Clicked", &HatVisual::Clicked);
}

void HatVisual::Init(Hat* currentHat, bool currentChosenHat) {
    hat = currentHat;
    // With no hat, the picture, button and texts stay as they were.
    if (!currentHat) return;
    hatIsOpened = currentHat->GetIsOpened();
    if (currentImage) {
        currentImage->sprite = hatIsOpened ? currentHat->coloredSprite : currentHat->graySprite;
        if (currentHat->hatTemplate)
            HatPicture::Draw(*currentHat->hatTemplate, currentImage->GetGameObject(), !hatIsOpened);
    }
    if (button) button->interactable = hatIsOpened;
    if (hatIsOpened && currentChosenHat) UpdateCurrentHat(true);
    if (button) button->onClick.AddListener(this, &HatVisual::Clicked);
    if (progressImage) progressImage->SetFillAmount(currentHat->GetProgress());
    if (nameText) nameText->text = DisplayName(currentHat->GetName());
    if (lockObject) lockObject->SetActive(!hatIsOpened);
}

void HatVisual::ShowLevelsToOpen(int levels) {
    const bool locked = hat && !hatIsOpened;
    if (lockObject) lockObject->SetActive(locked);
    if (!levelsText) return;
    // A locked hat with a count of 0 keeps its lock but shows no text.
    if (!locked || levels <= 0) {
        levelsText->text.clear();
        return;
    }
    levelsText->text = levels == 1 ? "1 level" : std::to_string(levels) + " levels";
}

int HatVisual::LevelsToOpen(float progress, float step) {
    // Written as a negation so that a NaN step also gives 0.
    if (!(step > 0) || progress >= 1) return 0;
    // The small slack keeps a step that lands exactly on 1 from counting one win too many.
    return std::max(1, static_cast<int>(std::ceil((1 - progress) / step - 1e-4f)));
}

std::string HatVisual::DisplayName(const std::string& name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // std::isupper and std::islower are undefined for negative values, which a plain char may
        // hold.
        const auto c = static_cast<unsigned char>(name[i]);
        // Only a lower-to-upper step gets a space, so "NYCap" stays whole.
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1])))
            shown += ' ';
        shown += name[i];
    }
    return shown;
}

void HatVisual::UpdateCurrentHat(bool isCurrentHat) {
    if (currentChosenHatObject) currentChosenHatObject->SetActive(isCurrentHat);
}

void HatVisual::Clicked() {
    hatClicked.Raise(hat.Get());
}

}  // namespace sizeway
