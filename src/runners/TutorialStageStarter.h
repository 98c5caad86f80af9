#pragma once

// What a runner's trigger volume hands a touched tutorial marker to: whatever starts tutorial
// stages by name. The tutorial's controller is one; the runner knows nothing more of it.

#include <string>

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class TutorialStageStarter : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(TutorialStageStarter, Component)

    /// Starts every stage named `tutorialStageName` (a track marker was touched).
    virtual void StartTutorialStage(const std::string& tutorialStageName) = 0;
};

}  // namespace sizeway
