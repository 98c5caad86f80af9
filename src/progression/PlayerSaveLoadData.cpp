/*
 * Names the player record's three JSON keys; ContentOf in SaveLoadMaster.cpp looks for the same
 * strings, so renames must match there.
 */
#include "progression/PlayerSaveLoadData.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(PlayerSaveLoadData)

void PlayerSaveLoadData::Describe(TypeBuilder<PlayerSaveLoadData>& type) {
    type.Field("coins", &PlayerSaveLoadData::coins);
    type.Field("level", &PlayerSaveLoadData::level);
    type.Field("currentWearHat", &PlayerSaveLoadData::currentWearHat);
}

}  // namespace sizeway
