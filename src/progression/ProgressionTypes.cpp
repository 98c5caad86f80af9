/*
 * Registers PlayerData, Hat, HatsMaster and SaveLoadMaster through their static type objects; a
 * further type needs its header and its own Add line.
 */
#include "progression/ProgressionTypes.h"

#include "core/object/TypeInfo.h"
#include "progression/Hat.h"
#include "progression/HatsMaster.h"
#include "progression/PlayerData.h"
#include "progression/SaveLoadMaster.h"

namespace sizeway {

void RegisterProgressionTypes(TypeRegistry& types) {
    types.Add(PlayerData::StaticType());
    types.Add(Hat::StaticType());
    types.Add(HatsMaster::StaticType());
    types.Add(SaveLoadMaster::StaticType());
}

}  // namespace sizeway
