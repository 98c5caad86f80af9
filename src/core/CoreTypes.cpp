#include "core/CoreTypes.h"

#include "core/TypeInfo.h"

namespace sizeway {

void RegisterCoreTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace sizeway
