#pragma once

// The computer's runner. Stand-in: holds only the operations the game controller uses; the
// bot's own behaviour comes with the runners subsystem.

#include "runners/BasePlayer.h"

namespace sizeway {

class BotPlayer : public BasePlayer {
  public:
    SIZEWAY_COMPONENT(BotPlayer, BasePlayer)

    /// The gap bot minus player, reported every frame of a race.
    virtual void UpdateDistanceBetweenPlayerAndBot(float distance) { (void)distance; }
};

}  // namespace sizeway
