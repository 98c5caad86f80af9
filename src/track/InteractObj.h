#pragma once

// A breakable obstacle made of physical pieces: a brick wall that is pushed apart forward, or a
// brick floor whose pieces drop. The pieces are kinematic rigid bodies until the break.
//
// The break's push along the road is the same for every piece, so alone it shoves a stacked
// wall as one block. What makes a wall come apart is the runner: each loose piece its volume
// meets is thrown ahead of it, outward from its centre line, up and tumbling (ThrowPiece); the
// pieces above lose their support and fall, and the thrown ones knock their neighbours aside.

#include <string>
#include <vector>

#include "core/object/EventChannel.h"
#include "core/physics/Collider.h"
#include "core/physics/Rigidbody.h"
#include "core/reflect/ReflectionFwd.h"
#include "track/InteractObjType.h"

namespace sizeway {

class InteractObj : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(InteractObj, Component)

    /// What happens on interaction.
    InteractObjType interactObjType = InteractObjType::None;
    /// Scaled seconds between the touch and the break; 0 breaks at once.
    float interactDelay = 0;
    /// Seconds after the break at which the whole obstacle is destroyed; <= 0: never.
    float killAfter = 0;
    /// Seconds after the break at which a wall's colliders are switched off; <= 0: never.
    float disableAfter = 0;
    /// Size of the forward push given to each piece of a wall.
    float forceK = 0;
    /// Colliders on this object and its active descendants, gathered in Awake.
    std::vector<Handle<Collider>> _colliders;
    /// Rigid bodies on this object and its active descendants, gathered in Awake.
    std::vector<Handle<Rigidbody>> _rigidBodies;
    /// Physics layer a wall's pieces move to when broken; empty keeps their layer.
    std::string newLayerName;
    /// Raised at each break of a wall or a floor (the scene binds its sound).
    EventChannel<> onInteract;
    /// Forward speed of a wall's piece a runner meets, as a share of the runner's speed.
    float throwAlong = 0;
    /// Outward speed of a met piece per unit of its distance from the runner's centre line.
    float throwAside = 0;
    /// Upward speed of a met piece.
    float throwUp = 0;
    /// Forward tumble of a met piece, radians per second.
    float throwSpin = 0;

    /// Breaks the obstacle now, or after interactDelay scaled seconds.
    void Interact();
    /// Breaks the obstacle as its type says, then raises onInteract; every call breaks again.
    void InteractDelayed();
    /// Destroys the obstacle with its pieces.
    void Kill();
    /// Switches off every gathered collider.
    void Disable();
    /// A runner at `runnerPosition`, running forward at `runnerSpeed`, meets `piece`: when it is
    /// a loose piece of this wall (broken, not kinematic), its velocity and spin become the throw
    /// the four throw fields make. Floors, whole walls and walls without a throw are left alone.
    void ThrowPiece(GameObject& piece, Vector3 runnerPosition, float runnerSpeed);

    static void Describe(TypeBuilder<InteractObj>& type);

  protected:
    void Awake() override;

  private:
    void BreakWall();
    void DropFloor();
    bool Throws() const;
};

}  // namespace sizeway
