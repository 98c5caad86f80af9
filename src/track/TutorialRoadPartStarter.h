#pragma once

// A marker on the track: when a runner's trigger volume touches its object, the tutorial stage
// named here starts.

#include <string>

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class TutorialRoadPartStarter : public Component {
public:
    SIZEWAY_DECLARE_COMPONENT(TutorialRoadPartStarter, Component)

    /// The stage to start.
    std::string tutorialStageName;

    static void Describe(TypeBuilder<TutorialRoadPartStarter>& type);
};

}  // namespace sizeway
