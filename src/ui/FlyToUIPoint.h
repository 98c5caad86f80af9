#pragma once

// An interface element that flies once: from the screen point of a world position to a target
// element of the interface, then reports its landing and destroys itself. Its movement advances
// by scaled frame time and resumes at the end of each frame, so it stands still while the time
// scale is 0. The last drawn state is the one of the last step before the end (t below 1).

#include "core/base/Math.h"
#include "core/object/EventChannel.h"
#include "core/reflect/ReflectionFwd.h"
#include "core/ui/CanvasScaler.h"
#include "core/ui/RectTransform.h"
#include "ui/FlyToUIEvent.h"

namespace sizeway {

class FlyToUIPointPool;

class FlyToUIPoint : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(FlyToUIPoint, Component)

    /// The element to fly to.
    Handle<RectTransform> targetPosition;
    /// Seconds of the flight.
    float flyDuration = 1;
    /// Factor applied to the starting scale by the end of the flight.
    float targetScaleMult = 1;
    /// Rotation reached at the end, Euler angles in degrees.
    Vector3 targetRotation;
    /// Added to the end point (the anchored position that puts this element on the target).
    Vector2 targetOffset;
    /// Raised when a flight starts.
    EventChannel<> onStartFlying;
    /// Raised with the element itself when it lands.
    FlyToUIEvent onEndFlying;
    /// A flight is under way.
    bool isFlyRunning = false;
    /// Anchored position, local scale and world rotation captured when the element was created.
    Vector2 startPos;
    Vector3 startScale = Vector3::One();
    Quaternion startRotation;
    /// The rectangle of the canvas the element lives on.
    Handle<RectTransform> canvasRectT;
    /// The canvas's scaler. Kept for the scene; the start point is worked out in canvas units
    /// from the canvas itself, which already applies the scaler's factor.
    Handle<CanvasScaler> canvasScaler;

    /// Starts a flight from the screen point of `worldPosition`; returns onEndFlying.
    FlyToUIEvent& StartFly(Vector3 worldPosition);
    /// Lands at once: routines stopped, onEndFlying raised, element destroyed. Only once.
    void ReceiveNow();
    /// Destroys the element's scene object.
    void Die();
    /// Restores the anchored position, local scale and world rotation captured at creation.
    void ResetTransform();
    /// Where a landing puts the element instead of destroying it (none: it is destroyed). Die
    /// always destroys.
    void ReturnAfterLanding(FlyToUIPointPool* pool) { _pool = pool; }
    /// Readies a landed element for another flight, as a fresh copy would start it.
    void PrepareNextFlight();

    static void Describe(TypeBuilder<FlyToUIPoint>& type);

  protected:
    void Awake() override;

  private:
    Routine StepFly(Vector2 startPosition, Vector2 finalPosition, float moveDuration);
    /// The element's own rectangle (cached at creation, or on first need when the element was
    /// created hidden).
    RectTransform* OwnRect();
    /// The anchored position at which this element's pivot lies on the screen point of
    /// `worldPosition`, whatever the canvas's scale factor and the element's anchors.
    Vector2 StartPoint(Vector3 worldPosition);
    /// The anchored position at which this element's pivot lies on the target's pivot.
    Vector2 EndPoint();
    void Land();

    Handle<RectTransform> _transform;
    bool _landed = false;
    FlyToUIPointPool* _pool = nullptr;
};

}  // namespace sizeway
