#pragma once

// A player who taps the window buttons and never touches the drag area: the runner keeps the
// neutral scale of a new level.

#include "app/players/AutomaticPlayer.h"

namespace sizeway {

class IdlePlayer : public AutomaticPlayer {
  public:
    IdlePlayer() : AutomaticPlayer("idle") {}

  protected:
    void Race(Scene& scene, InterfaceInput& input) override {
        (void)scene;
        (void)input;
    }
};

}  // namespace sizeway
