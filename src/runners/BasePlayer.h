#pragma once

// A runner's player component. Stand-in: holds only the operations and channels the game
// controller uses; the runner's own behaviour comes with the runners subsystem.

#include "core/EventChannel.h"
#include "core/Reflection.h"
#include "track/CollectableItemCollectedEvent.h"

namespace sizeway {

class BasePlayer : public Component {
  public:
    SIZEWAY_COMPONENT(BasePlayer, Component)

    /// Raised when the runner falls and when its body reports death.
    EventChannel<> onPlayerDead;
    /// Raised with each item the runner picks up.
    CollectableItemCollectedEvent onCollectableItemCollected;
    /// Raised when the runner's road reports its track complete.
    EventChannel<> onLevelComplete;

    virtual void Init() {}
    virtual void CreateLevel() {}
    virtual void StartLevel() {}
    virtual void ChangeScaleCorrected(float newScale) { (void)newScale; }
    virtual void ClearLevel() {}
    /// True once the runner's body has reached the final point.
    virtual bool IsPlayerFinished() { return false; }
    virtual void PlayerWin() {}
    virtual void PlayerLose() {}
    virtual void StopPlayer() {}

    static void Describe(TypeBuilder<BasePlayer>& type) {
        type.Field("onPlayerDead", &BasePlayer::onPlayerDead);
        type.Field("onCollectableItemCollected", &BasePlayer::onCollectableItemCollected);
        type.Field("onLevelComplete", &BasePlayer::onLevelComplete);
    }
};

}  // namespace sizeway
