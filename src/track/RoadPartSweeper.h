#pragma once

// Clears the endless road behind a runner: rides distanceBehind units behind the followed
// transform along z and kills every road part its trigger meets, so that the road master
// replaces the parts the runner has left with new ones at the far end.
//
// In the scene it carries a trigger collider and a kinematic Rigidbody (a collider without a
// body is static and would never be re-placed as the sweeper moves). A part is met at its near
// end, so distanceBehind must exceed the longest road part plus half the trigger's depth: by
// then the runner is past the part's far end.
//
// A part is killed once while the sweeper passes over it. One step may report several colliders
// of the same part (its trigger, its floor, its stub, an item on it), and more of them may enter
// in later steps; after the first kill the part is waiting for its destroy at the end of the
// frame, or nobody took it off the road, or the pool has already laid the very same object at the
// far end within this contact. So every swept part is remembered until it no longer touches the
// sweeper, which for a part laid again far ahead is the end of the frame.

#include <vector>

#include "core/object/GameObject.h"
#include "core/object/Transform.h"
#include "core/reflect/ReflectionFwd.h"
#include "track/RoadPart.h"

namespace sizeway {

class Collider;

class RoadPartSweeper : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(RoadPartSweeper, Component)

    /// The transform followed along z (the runner); without one the sweeper stays where it is.
    Handle<Transform> target;
    /// How far behind the target's world z the sweeper rides.
    float distanceBehind = 16;

    /// Kills the road part on `other`'s object or its nearest active ancestor, unless it is
    /// already being swept.
    void OnTriggerEnter(Collider& other) override;
    /// Number of road parts this sweeper has killed.
    int SweptCount() const { return _sweptCount; }

    static void Describe(TypeBuilder<RoadPartSweeper>& type);

  protected:
    /// Takes its place at once: the first physics step comes before any Update, and the sweeper
    /// must not sweep from wherever the scene put it.
    void Awake() override;
    /// Follows the target, then forgets the swept parts it has left.
    void Update() override;

  private:
    void Follow();
    bool IsBeingSwept(const RoadPart& part) const;
    /// Whether any active collider of `part` touches one of the sweeper's colliders.
    bool Touches(const RoadPart& part) const;

    /// Parts killed that still touch the sweeper.
    std::vector<Handle<RoadPart>> _sweeping;
    int _sweptCount = 0;
    /// Scratch lists for Touches, kept so that the check each frame allocates nothing.
    mutable std::vector<Collider*> ownColliders_;
    mutable std::vector<Collider*> theirColliders_;
};

}  // namespace sizeway
