#pragma once

// A scene object that flies from where it is to a target in the world. Started only by scene
// bindings; it stays and can fly again. Starting again while flying runs a second flight beside
// the first (both write every frame). Advances by scaled frame time, resuming at the end of
// each frame.

#include "core/base/Math.h"
#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class FlyToPoint : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(FlyToPoint, Component)

    /// The object to fly to; optional.
    Handle<GameObject> targetPosition;
    /// Seconds of the flight.
    float flyDuration = 1;
    /// Factor applied to the starting scale by the end.
    float targetScaleMult = 1;
    /// Rotation reached at the end, Euler angles in degrees.
    Vector3 targetRotation;
    /// Added to the destination.
    Vector3 targetOffset;
    /// Raised when a flight starts.
    EventChannel<> onStartFlying;
    /// Raised when it ends.
    EventChannel<> onEndFlying;
    /// A flight is under way.
    bool isFlyRunning = false;
    /// World position, local scale and world rotation captured when the component was created.
    Vector3 startPos;
    Vector3 startScale = Vector3::One();
    Quaternion startRotation;

    /// Flies to targetPosition's world position; nothing without a target.
    void StartFly();
    /// Flies to `finalPosition` + targetOffset.
    void StartFly(Vector3 finalPosition);
    /// Restores the placement captured when the component was created.
    void ResetTransform();

    static void Describe(TypeBuilder<FlyToPoint>& type);

  protected:
    void Awake() override;

  private:
    Routine StepJump(Vector3 finalPosition, float moveDuration);
};

}  // namespace sizeway
