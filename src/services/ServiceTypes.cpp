#include "core/TypeInfo.h"
#include "game/GameRegistry.h"

namespace sizeway {

void RegisterServiceTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace sizeway
