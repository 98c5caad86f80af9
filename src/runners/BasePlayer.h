#pragma once

// A runner: joins one body (CharacterMaster) to one road (a BaseRoadMaster), passes the life
// cycle commands of the game controller to both, turns a scale value into the body's scale and
// turns the reports of body and road into the runner's own channels.
//
// The operations below are overridable, in this slot order; every call between them goes through
// the overridable operation, so an override in a derived player takes part. An override calls
// the base operation first, then adds its own work.
//
// A fall raises onPlayerDead twice: once when the body falls and again when it is declared dead.
// StopPlayer does not stop the body's own routines, which is why the later death still arrives.
//
// Between races the runner remembers the neutral scale, as its rebuilt body has it, so a new or
// restarted race starts from there.

#include "core/object/EventChannel.h"
#include "core/reflect/ReflectionFwd.h"
#include "runners/CharacterMaster.h"
#include "track/BaseRoadMaster.h"
#include "track/CollectableItem.h"
#include "track/CollectableItemCollectedEvent.h"

namespace sizeway {

class BasePlayer : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(BasePlayer, Component)

    /// The runner's body; required.
    Handle<CharacterMaster> characterMaster;
    /// The runner's road; required.
    Handle<BaseRoadMaster> roadMaster;
    /// The scale every body starts with.
    static constexpr float kNeutralScale = 0.5f;

    /// The scale value last applied to the body, in [0, 1]; 0 before the first level, and the
    /// neutral scale again after ClearLevel (the next body starts there).
    float _currentScale = 0;
    /// The value before the last change.
    float _prevScale = 0;
    /// Raised when the runner falls and when its body reports death.
    EventChannel<> onPlayerDead;
    /// Raised with each item the runner picks up, after the item collected itself.
    CollectableItemCollectedEvent onCollectableItemCollected;
    /// Raised when the runner's road reports its track complete.
    EventChannel<> onLevelComplete;

    /// Once at start-up: initialises road and body and connects their reports to this runner.
    virtual void Init();
    /// Builds the road and the body of the current level; scale 0.5.
    virtual void CreateLevel();
    /// Sets body and road going (each builds itself first when missing: a restart).
    virtual void StartLevel();
    /// Maps a drag value in [-1, 1] to the scale (v + 1) × 0.5 (ScaleOfDrag) and applies it.
    virtual void ChangeScaleCorrected(float dragValue);
    /// Applies a scale to the body when it differs from the current one.
    virtual void ChangeScale(float newScale);
    /// Removes body and road and stops the runner; the scale memory returns to neutral.
    virtual void ClearLevel();
    /// ClearLevel, then StartLevel.
    virtual void RestartLevel();
    /// The road reports this runner's track complete.
    virtual void LevelComplete();
    /// True once the body has reached the final point.
    virtual bool IsPlayerFinished();
    /// Stops, shows the win pose and the final point's effect.
    virtual void PlayerWin();
    /// Stops and shows the lose pose.
    virtual void PlayerLose();
    /// The item collects itself, then onCollectableItemCollected carries it on.
    virtual void CollectableItemCollected(CollectableItem* collectableItem);
    /// The body fell: stop and raise onPlayerDead.
    virtual void PlayerFell();
    /// The body died: stop and raise onPlayerDead.
    virtual void PlayerDead();
    /// Stops this runner's routines, its road's routines and the body's motion.
    virtual void StopPlayer();

    static void Describe(TypeBuilder<BasePlayer>& type);
};

}  // namespace sizeway
