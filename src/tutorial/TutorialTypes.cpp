#include "core/TypeInfo.h"
#include "game/GameRegistry.h"
#include "tutorial/TutorialMaster.h"
#include "tutorial/TutorialRoadPartStarter.h"
#include "tutorial/TutorialStage.h"

namespace sizeway {

void RegisterTutorialTypes(TypeRegistry& types) {
    types.Add(TutorialMaster::StaticType());
    types.Add(TutorialStage::StaticType());
    types.Add(TutorialRoadPartStarter::StaticType());
}

}  // namespace sizeway
