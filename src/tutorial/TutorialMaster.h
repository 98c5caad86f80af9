#pragma once

// The first-play tutorial. Stand-in: holds only the operations the game controller uses; the
// tutorial's own behaviour comes with the tutorial subsystem.

#include <string>

#include "core/Reflection.h"

namespace sizeway {

class TutorialMaster : public Component {
  public:
    SIZEWAY_COMPONENT(TutorialMaster, Component)

    virtual void StartSliderTutorial() {}
    virtual void StartSliderCountdown() {}
    /// Starts the stage named `stageName` (a track marker was touched).
    virtual void StartTutorialStage(const std::string& stageName) { (void)stageName; }
};

}  // namespace sizeway
