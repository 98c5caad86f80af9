#pragma once

// The root of the save: the player record and one record per known hat name. The root owns its
// records; PlayerData and the hats point at them once linked (see RecordRef).

#include <vector>

#include "core/reflect/ReflectionFwd.h"
#include "progression/HatSaveLoadData.h"
#include "progression/PlayerSaveLoadData.h"
#include "progression/RecordRef.h"

namespace sizeway {

struct SaveLoadData {
    SIZEWAY_DECLARE_RECORD(SaveLoadData)

    /// The player record.
    RecordRef<PlayerSaveLoadData> playerSaveLoadData;
    /// The hat records, stored ones first, then those of hats that had none.
    std::vector<RecordRef<HatSaveLoadData>> hatSaveLoadData;

    static void Describe(TypeBuilder<SaveLoadData>& type);
};

}  // namespace sizeway
