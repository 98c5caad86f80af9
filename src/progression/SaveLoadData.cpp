/*
 * Names the save root's two JSON keys; RecordRefCodec.h lets each RecordRef be written as the
 * record itself.
 */
#include "progression/SaveLoadData.h"

#include "core/reflect/Reflection.h"
#include "progression/RecordRefCodec.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(SaveLoadData)

void SaveLoadData::Describe(TypeBuilder<SaveLoadData>& type) {
    type.Field("playerSaveLoadData", &SaveLoadData::playerSaveLoadData);
    type.Field("hatSaveLoadData", &SaveLoadData::hatSaveLoadData);
}

}  // namespace sizeway
