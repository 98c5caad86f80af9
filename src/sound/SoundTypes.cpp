/*
 * Hands the static type of each sound component to the caller's registry and keeps nothing itself.
 */
#include "sound/SoundTypes.h"
#include "core/object/TypeInfo.h"
#include "sound/ShapeSound.h"
#include "sound/SoundMaster.h"
#include "sound/StepSound.h"

namespace sizeway {

void RegisterSoundTypes(TypeRegistry& types) {
    types.Add(SoundMaster::StaticType());
    types.Add(StepSound::StaticType());
    types.Add(ShapeSound::StaticType());
}

}  // namespace sizeway
