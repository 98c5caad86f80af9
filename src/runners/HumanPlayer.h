#pragma once

// The player's runner. Stand-in: holds only the operations and channels the game controller
// uses; the runner's own behaviour comes with the runners subsystem.

#include "runners/BasePlayer.h"

namespace sizeway {

class HumanPlayer : public BasePlayer {
  public:
    SIZEWAY_COMPONENT(HumanPlayer, BasePlayer)

    /// Raised after the base win.
    EventChannel<> onPlayerWin;
    /// Raised after the base loss.
    EventChannel<> onPlayerLose;

    void PlayerWin() override {
        BasePlayer::PlayerWin();
        onPlayerWin.Raise();
    }
    void PlayerLose() override {
        BasePlayer::PlayerLose();
        onPlayerLose.Raise();
    }

    static void Describe(TypeBuilder<HumanPlayer>& type) {
        type.Field("onPlayerWin", &HumanPlayer::onPlayerWin);
        type.Field("onPlayerLose", &HumanPlayer::onPlayerLose);
    }
};

}  // namespace sizeway
