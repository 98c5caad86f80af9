#include "core/TypeInfo.h"
#include "game/GameRegistry.h"

namespace sizeway {

void RegisterUiTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace sizeway
