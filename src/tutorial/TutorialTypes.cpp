#include "core/TypeInfo.h"
#include "game/GameRegistry.h"

namespace sizeway {

void RegisterTutorialTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace sizeway
