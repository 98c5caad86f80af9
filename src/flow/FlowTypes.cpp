#include "core/TypeInfo.h"
#include "flow/DebugMaster.h"
#include "flow/GameMaster.h"
#include "flow/LevelMaster.h"
#include "flow/Settings.h"
#include "flow/StatsMaster.h"
#include "flow/TimeMaster.h"
#include "game/GameRegistry.h"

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
