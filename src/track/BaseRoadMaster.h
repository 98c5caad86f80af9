#pragma once

// A runner's road: builds the track, follows the runner along it and reports on it. The base
// holds what every road offers the runners; ComplexRoadMaster (a level's sections) and
// RoadMaster (the endless road) are the two kinds. Overrides call the base operation first.

#include "core/object/ChannelRef.h"
#include "core/object/EventChannel.h"
#include "core/object/ChannelRef.h"
#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "track/Settings.h"
#include "track/CurrentRoadData.h"
#include "track/CurrentRoadPartChanged.h"
#include "track/RunnerScaleEvent.h"

namespace sizeway {

class BaseRoadMaster : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(BaseRoadMaster, Component)

    /// The Settings asset; no road operation reads it.
    Handle<Settings> settings;
    /// The track has been built.
    bool _isCreated = false;
    /// Object under which laid sections or parts are placed; the scene root when not set.
    Handle<GameObject> roadPartParent;
    /// Fired by LevelComplete.
    EventChannel<> onLevelComplete;
    /// Fired with the new CurrentRoadData whenever the runner's current road part changes.
    CurrentRoadPartChanged onCurrentRoadPartChanged;
    /// Length of the whole track.
    float roadLength = 0;
    /// The runner's latest scale (0..1) as it published it; reset to 0.5 by Create.
    float prevScale = 0;

    /// Once, at start-up.
    virtual void Init() {}
    /// Builds the track: sets _isCreated, then CalcRoadLength.
    virtual void Create();
    /// Computes roadLength.
    virtual void CalcRoadLength() {}
    /// Starts the road, building it first when needed.
    virtual void Run();
    /// Removes the track: clears _isCreated and roadLength.
    virtual void Clear();
    /// Fires onLevelComplete.
    virtual void LevelComplete();
    /// Follows the runner to track position `newPos`.
    virtual void UpdateCharPos(float newPos) { (void)newPos; }
    /// From now on follows the runner's scale published on `channel`, a member of `owner`
    /// (replacing a channel followed before). Only the player's road follows one.
    void FollowRunnerScale(const Object& owner, RunnerScaleEvent& channel);
    /// One scale (0..1) from the followed channel: kept as prevScale and passed on to the shown
    /// scale hint. Nothing else writes prevScale but Create.
    void UpdateRunnerScale(float scale);
    /// The channel on which this road passes the runner's scale on to the shown hint.
    const RunnerScaleEvent& RunnerScale() const { return runnerScale_; }
    /// The current and next road part.
    virtual CurrentRoadData GetCurrentRoadData(float offsetZ);
    /// Share of the road still ahead of track position `offsetZ`.
    virtual float GetPosOnRoad(float offsetZ);
    /// Shows the win effect.
    virtual void StartWinAnim() {}
    /// Stops every routine running on the road.
    void Stop() { StopAllRoutines(); }

    static void Describe(TypeBuilder<BaseRoadMaster>& type);

  protected:
    /// The runner's scale as this road passes it on; the shown scale hint follows it. Silent on
    /// a road whose runner publishes no scale (the bot's).
    RunnerScaleEvent runnerScale_;
    /// The runner's channel this road follows; none on the bot's road.
    ChannelRef<RunnerScaleEvent> followedScale_;
    /// The transform laid objects go under, or nullptr for the scene root.
    Transform* RoadParentTransform() const;
};

}  // namespace sizeway
