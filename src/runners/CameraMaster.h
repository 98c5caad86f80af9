#pragma once

// Sits on the camera rig that follows the player's runner and pulls the camera back as the drag
// value grows, so that a larger runner stays in view: the rest position moved along the local z
// axis by (v + 1) × maxOffset. It follows the raw drag value, not the runner's scale, and glides
// to each new offset.

#include "core/base/Math.h"
#include "core/object/GameObject.h"
#include "core/object/Transform.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class CameraMaster : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(CameraMaster, Component)

    /// Offset along the local z axis per unit of (v + 1).
    float maxOffset = -7;
    /// Drag values are ignored while false.
    bool isActive = false;
    /// Glide speed, distance units per second (at the frame rate of the glide's first frame).
    float speed = 10;
    /// The rig's own placement, the one that is moved.
    Handle<Transform> _transform;
    /// Local position at creation: the rest position.
    Vector3 _startLocalPosition;

    /// Starts a glide to the offset (dragValue + 1) × maxOffset for a drag value in [-1, 1].
    virtual void ChangeScale(float dragValue);
    /// Stops any glide and puts the rig back at its rest position.
    virtual void Clear();

    static void Describe(TypeBuilder<CameraMaster>& type);

  protected:
    /// Records the rest position.
    void Awake() override;

  private:
    /// Moves from the current local position to `newValue`; the step is worked out once.
    Routine StepChange(Vector3 newValue);
};

}  // namespace sizeway
