/*
 * Hands the type descriptions of the game's controllers and their Settings to the given registry,
 * one Add per type; a further type needs its own line here.
 */
#include "flow/FlowTypes.h"

#include "core/object/TypeInfo.h"
#include "flow/DebugMaster.h"
#include "flow/GameMaster.h"
#include "flow/StatsMaster.h"
#include "runners/TimeMaster.h"
#include "track/LevelMaster.h"
#include "track/Settings.h"

namespace sizeway {

void RegisterFlowTypes(TypeRegistry& types) {
    types.Add(Settings::StaticType());
    types.Add(DebugMaster::StaticType());
    types.Add(GameMaster::StaticType());
    types.Add(LevelMaster::StaticType());
    types.Add(TimeMaster::StaticType());
    types.Add(StatsMaster::StaticType());
}

}  // namespace sizeway
