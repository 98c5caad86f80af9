/*
 * Hands the static types of four tutorial classes to the registry it is given; it keeps no state,
 * so the caller decides when they become known.
 */
#include "tutorial/TutorialTypes.h"

#include "core/object/TypeInfo.h"
#include "track/TutorialRoadPartStarter.h"
#include "tutorial/FingerSwipe.h"
#include "tutorial/TutorialMaster.h"
#include "tutorial/TutorialStage.h"

namespace sizeway {

void RegisterTutorialTypes(TypeRegistry& types) {
    types.Add(TutorialMaster::StaticType());
    types.Add(TutorialStage::StaticType());
    types.Add(TutorialRoadPartStarter::StaticType());
    types.Add(FingerSwipe::StaticType());
}

}  // namespace sizeway
