#pragma once

// A road section: a designer-made row of road parts, nearest first, laid end to end, and the
// coins and keys placed on them. Its position is its local z in the frame of the object that
// holds the track; it spans the open interval (z, z + totalLength).

#include <deque>
#include <vector>

#include "core/base/Math.h"
#include "core/object/EventChannel.h"
#include "core/reflect/ReflectionFwd.h"
#include "track/CollectableItem.h"
#include "track/KillComplexPartEvent.h"
#include "track/RoadPart.h"

namespace sizeway {

/// Twin parts waiting to be paired, front first.
using RoadPartQueue = std::deque<Handle<RoadPart>>;

class ComplexRoadPart : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(ComplexRoadPart, Component)

    /// The section's road parts in road order, nearest first.
    std::vector<Handle<RoadPart>> roadParts;
    /// Coins and keys placed in the section.
    std::vector<Handle<CollectableItem>> collectableItems;
    /// Sum of the parts' lengths; authored in the template or computed by CalcLength.
    float totalLength = 0;
    /// Designer value carried for the scene; no operation reads it.
    float destroyPointZ = -50;
    /// The section holds the level's finish.
    bool finalLevelPoint = false;
    /// Fired by Kill with this section.
    KillComplexPartEvent onKill;

    /// CalcLength, ActivateCollectables, then moves the section forward by `startPos`.
    void Init(float startPos);
    /// Sets totalLength to the sum of the parts' lengths when it is 0.
    void CalcLength();
    /// Shows every collectable of the section.
    void ActivateCollectables();
    /// totalLength.
    float GetLength() const { return totalLength; }
    /// Local position.
    Vector3 GetLocalPos() const { return GetTransform().LocalPosition(); }
    /// True when z < checkPos < z + totalLength.
    bool IsPosOnRoad(float checkPos) const {
        const float z = GetTransform().LocalPosition().z;
        return z < checkPos && checkPos < z + totalLength;
    }
    /// Local position + (0, 0, totalLength).
    Vector3 GetFarestPoint() const;
    /// A new queue of the twin-flagged parts, in road order.
    RoadPartQueue GetTwinRoadParts() const;
    /// Links each twin-flagged part, in road order, to the next player part taken from the front
    /// of `twinParts`.
    void ConnectTwinRoadParts(RoadPartQueue& twinParts);
    /// The finish part's reached channel, or nullptr when this is no finish section.
    EventChannel<>* GetLevelCompleteEvent();
    /// Fires onKill; then destroys the section unless it holds the finish.
    void Kill();
    /// Destroys the section with everything under it.
    void Destroy();

    static void Describe(TypeBuilder<ComplexRoadPart>& type);
};

}  // namespace sizeway
