#pragma once

// A marker on the track: when a runner's trigger volume touches its object, the tutorial stage
// named here starts.

#include <string>

#include "core/Reflection.h"

namespace sizeway {

class TutorialRoadPartStarter : public Component {
public:
    SIZEWAY_COMPONENT(TutorialRoadPartStarter, Component)

    /// The stage to start.
    std::string tutorialStageName;

    static void Describe(TypeBuilder<TutorialRoadPartStarter>& type) {
        type.Field("tutorialStageName", &TutorialRoadPartStarter::tutorialStageName);
    }
};

}  // namespace sizeway
