#include "ui/FlyToUIPoint.h"

#include "core/anim/Tween.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "core/render/Camera.h"
#include "core/ui/Canvas.h"
#include "ui/FlyToUIPointPool.h"
#include "ui/RotationLerp.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(FlyToUIPoint)

void FlyToUIPoint::Describe(TypeBuilder<FlyToUIPoint>& type) {
    type.Field("targetPosition", &FlyToUIPoint::targetPosition);
    type.Field("flyDuration", &FlyToUIPoint::flyDuration);
    type.Field("targetScaleMult", &FlyToUIPoint::targetScaleMult);
    type.Field("targetRotation", &FlyToUIPoint::targetRotation);
    type.Field("targetOffset", &FlyToUIPoint::targetOffset);
    type.Field("onStartFlying", &FlyToUIPoint::onStartFlying);
    type.Field("onEndFlying", &FlyToUIPoint::onEndFlying);
    type.Field("isFlyRunning", &FlyToUIPoint::isFlyRunning);
    type.Field("canvasRectT", &FlyToUIPoint::canvasRectT);
    type.Field("canvasScaler", &FlyToUIPoint::canvasScaler);
    type.Operation("ReceiveNow", &FlyToUIPoint::ReceiveNow);
    type.Operation("Die", &FlyToUIPoint::Die);
    type.Operation("ResetTransform", &FlyToUIPoint::ResetTransform);
}

void FlyToUIPoint::Awake() {
    Component::Awake();
    _transform = GetComponent<RectTransform>();
    if (_transform) startPos = _transform->anchoredPosition;
    startScale = GetTransform().LocalScale();
    startRotation = GetTransform().Rotation();
}

RectTransform* FlyToUIPoint::OwnRect() {
    if (!_transform) _transform = GetComponent<RectTransform>();
    return _transform.Get();
}

FlyToUIEvent& FlyToUIPoint::StartFly(Vector3 worldPosition) {
    onStartFlying.Raise();
    isFlyRunning = true;
    const Vector2 start = StartPoint(worldPosition);
    GetGameObject().SetActive(true);
    const Vector2 end = EndPoint() + targetOffset;
    StartRoutine(StepFly(start, end, flyDuration));
    return onEndFlying;
}

// The anchored position that puts the element's pivot on the target's, wherever on the canvas
// each is anchored (a counter hung from the top edge, a coin from the centre). Where the two
// share an anchor point, that is the target's own anchored position.
Vector2 FlyToUIPoint::EndPoint() {
    if (!targetPosition) return {};
    const RectTransform* own = OwnRect();
    if (!own || !own->GetCanvas() || targetPosition->GetCanvas() != own->GetCanvas())
        return targetPosition->anchoredPosition;
    const Vector2 anchorPoint = own->PivotInCanvas() - own->anchoredPosition;
    return targetPosition->PivotInCanvas() - anchorPoint;
}

// World point -> screen point (main camera) -> canvas units -> the anchored position that puts
// the element's pivot there. The canvas units already hold the scale factor (pixels per unit),
// so nothing multiplies by it again: on a canvas scaled by 0.667 that put the coin at two thirds
// of its distance from the centre. Without a camera or a canvas rectangle the flight starts at
// (0, 0).
Vector2 FlyToUIPoint::StartPoint(Vector3 worldPosition) {
    if (!canvasRectT) return {};
    const Camera* camera = Camera::Main(GetScene());
    const Canvas* canvas = canvasRectT->GetCanvas();
    if (!camera || !canvas) return {};
    const Vector2 screen = canvas->ScreenSize();
    const Vector3 projected = camera->WorldToScreenPoint(worldPosition, screen.x, screen.y);
    const Vector2 point{projected.x, projected.y};
    if (const RectTransform* own = OwnRect(); own && own->GetCanvas()) {
        // Where the anchors put the pivot at anchored position (0, 0).
        const Vector2 anchorPoint = own->PivotInCanvas() - own->anchoredPosition;
        // With the point at (300, 200) in canvas units, the pivot at (100, 50) and an anchored
        // position of (20, 10), anchorPoint is (80, 40) and the result is (220, 160).
        return own->GetCanvas()->ScreenToCanvas(point) - anchorPoint;
    }
    // Reached when the element has no rectangle or canvas of its own; the point is then taken in
    // the local space of the canvas rectangle.
    Vector2 local;
    if (!canvasRectT->ScreenPointToLocalPointInRectangle(point, local)) return {};
    return local;
}

// The anchored positions ride in the x and y of the motion's positions.
Routine FlyToUIPoint::StepFly(Vector2 startPosition, Vector2 finalPosition, float moveDuration) {
    const Transform& transform = GetTransform();
    TweenMotion motion;
    motion.duration = moveDuration;
    motion.step = [](Component& owner, const TweenEnds& ends, float t) {
        auto& self = static_cast<FlyToUIPoint&>(owner);
        // An element without a rectangle still scales and turns, but does not move.
        if (RectTransform* rect = self.OwnRect()) {
            const Vector2 start{ends.fromPosition.x, ends.fromPosition.y};
            const Vector2 end{ends.toPosition.x, ends.toPosition.y};
            rect->anchoredPosition = start + (end - start) * t;
        }
        Transform& moved = self.GetTransform();
        moved.SetLocalScale(
            Vector3::Lerp(ends.fromScale, ends.fromScale * self.targetScaleMult, t));
        moved.SetRotation(NlerpRotation(ends.fromRotation, ends.toRotation, t));
        return true;
    };
    motion.finish = [](Component& owner) { static_cast<FlyToUIPoint&>(owner).Land(); };
    motion.ends = {{startPosition.x, startPosition.y, 0},
                   {finalPosition.x, finalPosition.y, 0},
                   transform.LocalScale(),
                   transform.Rotation(),
                   Quaternion::Euler(targetRotation)};
    return Tween(motion);
}

void FlyToUIPoint::ReceiveNow() {
    // Stopped first, so no later step of the flight writes to an element that has landed and may
    // be waiting in the pool.
    StopAllRoutines();
    Land();
}

void FlyToUIPoint::Land() {
    if (_landed) return;
    // Set before the listeners run, so one that calls ReceiveNow on this element does not raise
    // the landing a second time.
    _landed = true;
    onEndFlying.Raise(this);
    isFlyRunning = false;
    if (_pool) {
        // Comes after the listeners, which therefore get the element before the pool hides it and
        // can hand it out again.
        _pool->Put(*this);
        return;
    }
    Die();
}

void FlyToUIPoint::PrepareNextFlight() {
    // If this stayed set, Land would return at once on the next flight: no landing reported and no
    // return to the pool.
    _landed = false;
    isFlyRunning = false;
}

void FlyToUIPoint::Die() {
    // Raises no onEndFlying, so calling this directly in mid-flight reports no landing.
    GetScene().Destroy(GetGameObject());
}

void FlyToUIPoint::ResetTransform() {
    if (RectTransform* rect = OwnRect()) rect->anchoredPosition = startPos;
    GetTransform().SetLocalScale(startScale);
    GetTransform().SetRotation(startRotation);
}

}  // namespace sizeway
