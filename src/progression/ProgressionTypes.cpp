#include "core/TypeInfo.h"
#include "game/GameRegistry.h"

namespace sizeway {

void RegisterProgressionTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace sizeway
