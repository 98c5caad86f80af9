#include "game/GameRegistry.h"

#include "core/CoreTypes.h"
#include "core/TypeInfo.h"

namespace sizeway {

void RegisterAllTypes(TypeRegistry& types) {
    RegisterCoreTypes(types);
    RegisterFlowTypes(types);
    RegisterTrackTypes(types);
    RegisterRunnerTypes(types);
    RegisterProgressionTypes(types);
    RegisterUiTypes(types);
    RegisterTutorialTypes(types);
    RegisterServiceTypes(types);
    RegisterSoundTypes(types);
}

const TypeRegistry& AllTypes() {
    static const TypeRegistry types = [] {
        TypeRegistry all;
        RegisterAllTypes(all);
        return all;
    }();
    return types;
}

}  // namespace sizeway
