#include "core/TypeInfo.h"
#include "tutorial/TutorialRoadPartStarter.h"
#include "game/GameRegistry.h"

namespace sizeway {

void RegisterTutorialTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace sizeway
