/*
 * Gathers the type registrations of the game's modules into one registry, either one the caller
 * supplies or a shared one built on demand.
 */
#include "game/GameRegistry.h"

#include "core/load/CoreTypes.h"
#include "core/object/TypeInfo.h"
#include "flow/FlowTypes.h"
#include "progression/ProgressionTypes.h"
#include "runners/RunnerTypes.h"
#include "services/ServiceTypes.h"
#include "sound/SoundTypes.h"
#include "track/TrackTypes.h"
#include "tutorial/TutorialTypes.h"
#include "ui/UiTypes.h"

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
    // Filled during the first call, once even if several threads arrive together; later calls
    // return the same registry.
    static const TypeRegistry types = [] {
        TypeRegistry all;
        RegisterAllTypes(all);
        return all;
    }();
    return types;
}

}  // namespace sizeway
