#pragma once

// The player's runner: a BasePlayer that publishes every scale change on onUpdateScale (shared
// with its road, which hands it to the active scale hint) and adds win and lose channels.

#include "runners/BasePlayer.h"
#include "track/UpdateFloatEvent.h"

namespace sizeway {

class HumanPlayer : public BasePlayer {
  public:
    SIZEWAY_DECLARE_COMPONENT(HumanPlayer, BasePlayer)

    /// Raised after the base win.
    EventChannel<> onPlayerWin;
    /// Raised after the base loss.
    EventChannel<> onPlayerLose;
    /// Raised with every scale value, also one equal to the current scale.
    UpdateFloatEvent onUpdateScale;

    /// The base Init, then the road's onUpdateScale refers to this player's channel.
    void Init() override;
    /// The base ChangeScale, then onUpdateScale.
    void ChangeScale(float newScale) override;
    /// The base PlayerWin, then onPlayerWin.
    void PlayerWin() override;
    /// The base PlayerLose, then onPlayerLose.
    void PlayerLose() override;

    static void Describe(TypeBuilder<HumanPlayer>& type);
};

}  // namespace sizeway
