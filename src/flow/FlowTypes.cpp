#include "core/TypeInfo.h"
#include "game/GameRegistry.h"

namespace sizeway {

void RegisterFlowTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace sizeway
