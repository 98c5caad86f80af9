/*
 * Adds SoundMaster's static type to the registry it is given.
 */
#include "core/TypeInfo.h"
#include "sound/SoundTypes.h"
#include "sound/SoundMaster.h"

namespace sizeway {

void RegisterSoundTypes(TypeRegistry& types) {
    types.Add(SoundMaster::StaticType());
}

}  // namespace sizeway
