#pragma once

// One piece of road of one kind. Positions are the local z in the frame of the part's section
// (or, on the endless road, of the object holding the track); a part spans the open interval
// (z, z + roadLength), so a position on a border belongs to neither neighbour.
//
// Twin parts: each track has its own instance of a twin part, but only the player's instance is
// drawn and it holds the activation of the pair. The bot's instance links to it.

#include <vector>

#include "core/base/Math.h"
#include "core/object/ChannelRef.h"
#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/object/Transform.h"
#include "core/reflect/ReflectionFwd.h"
#include "track/BotRoadSettings.h"
#include "track/HintObject.h"
#include "track/KillRoadPartEvent.h"
#include "track/RoadPartType.h"
#include "track/RunnerScaleEvent.h"

namespace sizeway {

class CollectableItem;

class RoadPart : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(RoadPart, Component)

    /// Kind of the part.
    RoadPartType roadPartType = RoadPartType::Empty;
    /// Length of the part along the road.
    float roadLength = 1;
    /// Designer value carried for the scene; no operation reads it.
    float destroyPointZ = -50;
    /// The blocking piece of the obstacle; shown by Init, hidden by Interact and BotActivate.
    Handle<GameObject> stubObj;
    /// Force coefficient for throwing the runner here; <= 0 means the character's own.
    float forceK = 0;
    /// Lower bound (inclusive) of the scale that passes cleanly.
    float minScaleFactor = 0.5f;
    /// Upper bound (inclusive) of the scale that passes cleanly.
    float maxScaleFactor = 0.7f;
    /// The bot's choices for this part.
    BotRoadSettings botRoadSettings;
    /// One of a pair of twin parts.
    bool isTwinRoad = false;
    /// The visible body; required on a twin part.
    Handle<GameObject> visualObj;
    /// Set once a runner has activated this part; never reset.
    bool _isActivated = false;
    /// On a bot twin part: the player's twin part it stands for.
    Handle<RoadPart> _linkToMainRoad;
    /// The scale hint shown before this part.
    Handle<HintObject> hintObject;
    /// Effect shown when the level is won.
    Handle<GameObject> finalEffect;
    /// Places where a collectable may be put on this part.
    std::vector<Handle<Transform>> collectablePlaces;
    /// Fired when the player's runner activates the part.
    EventChannel<> onPlayerActivated;
    /// Fired when the bot's runner activates the part through its twin.
    EventChannel<> onBotActivated;
    /// Handed to the hint object as its completion channel.
    EventChannel<> onCompleteHint;
    /// Fired when a runner reaches this part as the finish.
    EventChannel<> onFinalLevelPointReached;
    /// Fired when this part knocks a runner back, down or aside (a drop into a hole is no
    /// knock): the blow's own sound plays from the part.
    EventChannel<> onRunnerKnocked;
    /// Raised when a runner passes the part inside its interval, for a kind whose outside fells
    /// the runner (the runner's body raises it), so the part can show the pass.
    EventChannel<> onRunnerPassed;
    /// Raised by ShowFinalEffect, when the player wins on this part: the finish's own burst
    /// plays from it.
    EventChannel<> onFinalEffectShown;
    /// Fired by Kill with this part.
    KillRoadPartEvent killRoadPartEvent;

    /// Moves the part forward by roadLength + startPos and shows the stub (endless road).
    void Init(float startPos);
    /// Local position.
    Vector3 GetLocalPos() const { return GetTransform().LocalPosition(); }
    /// True when z < checkPos < z + roadLength; checkPos is in the parent's frame.
    bool IsPosOnRoad(float checkPos) const {
        const float z = GetTransform().LocalPosition().z;
        return z < checkPos && checkPos < z + roadLength;
    }
    /// Local position + (0, 0, roadLength).
    Vector3 GetFarestPoint() const;
    /// Puts `collectableItem` on one of the collectable places, chosen at random.
    void PlaceCollectable(CollectableItem* collectableItem);
    /// Destroys every collectable on this part and below it, hidden ones included.
    void Clear();
    /// Calls Interact after `delay` scaled seconds.
    void DelayedRemoveStubObj(float delay);
    /// Hides the stub; a twin part then activates.
    void Interact();
    /// Ends this part's hint.
    void PassRoadPart();
    /// Marks the pair activated: through the link on the bot's part, on itself otherwise.
    void Activate();
    /// The bot activated the pair through its twin: hides the stub and marks this part.
    void BotActivate();
    /// Links this bot twin part to the player's `roadPart` and hides this part's visual body.
    void SetLinkToMainRoad(RoadPart* roadPart);
    /// Whether the player's part of the pair (following the links) has been activated.
    bool GetIsActivated() const;
    /// Fires killRoadPartEvent with this part.
    void Kill();
    /// Fires onFinalLevelPointReached.
    void FinalLevelPointReached();
    /// Shows the hint for this part's interval, following the runner's scale on `updateEvent`
    /// (may be none).
    void ActivateHint(float currentScale, ChannelRef<RunnerScaleEvent> updateEvent);
    /// Hides and completes the hint.
    void DeactivateHint();
    /// A hint object is set and its hint is not complete.
    bool IsHintAvailable() const { return hintObject && !hintObject->IsComplete(); }
    /// Shows finalEffect and raises onFinalEffectShown.
    void ShowFinalEffect();

    static void Describe(TypeBuilder<RoadPart>& type);

  private:
    void HideStub();
};

}  // namespace sizeway
