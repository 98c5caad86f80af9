#include "core/TypeInfo.h"
#include "game/GameRegistry.h"
#include "sound/SoundMaster.h"

namespace sizeway {

void RegisterSoundTypes(TypeRegistry& types) {
    types.Add(SoundMaster::StaticType());
}

}  // namespace sizeway
