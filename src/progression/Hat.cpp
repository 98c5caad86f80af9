/*
 * Passes progress on to the hat's unlock record and turns the outcome into events; the record
 * alone decides when the hat opens.
 */
#include "progression/Hat.h"

#include "core/reflect/Reflection.h"
#include "progression/RecordRefCodec.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Hat)

void Hat::Describe(TypeBuilder<Hat>& type) {
    type.Field("hatSaveLoadData", &Hat::hatSaveLoadData);
    type.Field("hatTemplate", &Hat::hatTemplate);
    type.Field("graySprite", &Hat::graySprite);
    type.Field("coloredSprite", &Hat::coloredSprite);
    type.Field("onChanged", &Hat::onChanged);
    type.Field("onNewHatOpened", &Hat::onNewHatOpened);
    type.Operation("UpdateProgress", &Hat::UpdateProgress);
    type.Operation("Reset", &Hat::Reset);
    type.Operation("SetSomth", &Hat::SetSomth);
}

void Hat::UpdateProgress(float newDelta) {
    // The record is already marked open when onNewHatOpened is raised, so a listener that looks
    // for the next locked hat skips this one.
    if (hatSaveLoadData->UpdateProgress(newDelta)) onNewHatOpened.Raise(this);
    onChanged.Raise();
}

}  // namespace sizeway
