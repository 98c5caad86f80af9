#include "core/TypeInfo.h"
#include "game/GameRegistry.h"

namespace sizeway {

void RegisterTrackTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace sizeway
