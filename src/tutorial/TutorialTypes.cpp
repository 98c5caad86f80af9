#include "core/TypeInfo.h"
#include "game/GameRegistry.h"
#include "tutorial/TutorialRoadPartStarter.h"

namespace sizeway {

void RegisterTutorialTypes(TypeRegistry& types) {
    types.Add(TutorialRoadPartStarter::StaticType());
}

}  // namespace sizeway
