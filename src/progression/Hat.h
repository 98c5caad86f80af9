#pragma once

// One hat: its unlock record, the model a character puts on, and its two pictures for the hat
// screens. The hat's scene object bears the same name as its record.

#include <string>

#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "progression/HatSaveLoadData.h"
#include "progression/NewHatOpenedEvent.h"
#include "progression/RecordRef.h"

namespace sizeway {

class Hat : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(Hat, Component)

    /// The unlock record; linking points it at the save root's record of this name.
    RecordRef<HatSaveLoadData> hatSaveLoadData;
    /// The hat model a character instantiates on its head.
    Handle<GameObject> hatTemplate;
    /// Names of the locked and unlocked pictures shown by the hat screens.
    std::string graySprite;
    std::string coloredSprite;
    /// Raised after every progress update, whether or not anything changed.
    EventChannel<> onChanged;
    /// Raised when an update opens this hat.
    NewHatOpenedEvent onNewHatOpened;

    /// Adds progress through the record; raises onNewHatOpened when that opened the hat, then
    /// onChanged in every case.
    void UpdateProgress(float newDelta);
    /// The record's name.
    const std::string& GetName() const { return hatSaveLoadData->name; }
    bool GetIsOpened() const { return hatSaveLoadData->isOpened; }
    /// Progress, unclamped.
    float GetProgress() const { return hatSaveLoadData->GetProgress(); }
    /// Progress as text, e.g. "25.0%".
    std::string GetFormattedProgress() const { return hatSaveLoadData->GetFormattedProgress(); }
    /// Locks the hat again with no progress; raises nothing.
    void Reset() { hatSaveLoadData->Reset(); }
    /// Raises onChanged.
    void SetSomth() { onChanged.Raise(); }

    static void Describe(TypeBuilder<Hat>& type);
};

}  // namespace sizeway
