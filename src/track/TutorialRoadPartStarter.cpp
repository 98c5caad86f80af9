/*
 * Registers the marker's stage name as a field; starting the stage is left to other code.
 */
#include "track/TutorialRoadPartStarter.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(TutorialRoadPartStarter)

void TutorialRoadPartStarter::Describe(TypeBuilder<TutorialRoadPartStarter>& type) {
    type.Field("tutorialStageName", &TutorialRoadPartStarter::tutorialStageName);
}

}  // namespace sizeway
