#pragma once

// The first-play tutorial. Stand-in: holds only the operations the game controller uses; the
// tutorial's own behaviour comes with the tutorial subsystem.

#include "core/Reflection.h"

namespace sizeway {

class TutorialMaster : public Component {
  public:
    SIZEWAY_COMPONENT(TutorialMaster, Component)

    virtual void StartSliderTutorial() {}
    virtual void StartSliderCountdown() {}
};

}  // namespace sizeway
