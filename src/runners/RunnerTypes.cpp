#include "core/TypeInfo.h"
#include "game/GameRegistry.h"

namespace sizeway {

void RegisterRunnerTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace sizeway
