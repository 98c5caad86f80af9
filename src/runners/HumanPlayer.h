#pragma once

// The player's runner: a BasePlayer that publishes every scale change (0..1) on onUpdateScale,
// which its road follows and passes on to the shown scale hint, and adds win and lose channels.
// The drag value reaches it in [-1, 1] (ChangeScaleCorrected) and leaves it as a scale.

#include "runners/BasePlayer.h"
#include "track/RunnerScaleEvent.h"

namespace sizeway {

class HumanPlayer : public BasePlayer {
  public:
    SIZEWAY_DECLARE_COMPONENT(HumanPlayer, BasePlayer)

    /// Raised after the base win.
    EventChannel<> onPlayerWin;
    /// Raised after the base loss.
    EventChannel<> onPlayerLose;
    /// Raised with every scale value, also one equal to the current scale.
    RunnerScaleEvent onUpdateScale;

    /// The base Init, then the road follows onUpdateScale.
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
