#include "ui/FlyToUIPoint.h"

#include "core/Camera.h"
#include "core/Canvas.h"
#include "core/Scene.h"
#include "ui/RotationLerp.h"

namespace sizeway {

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
    Vector2 end = targetOffset;
    if (targetPosition) end = targetPosition->anchoredPosition + targetOffset;
    StartRoutine(StepFly(start, end, flyDuration));
    return onEndFlying;
}

// World point -> screen point (main camera) -> local point of the canvas rectangle, times the
// canvas's scale factor. Without a camera or a canvas rectangle the flight starts at (0, 0).
Vector2 FlyToUIPoint::StartPoint(Vector3 worldPosition) const {
    if (!canvasRectT) return {};
    const Camera* camera = Camera::Main(GetScene());
    const Canvas* canvas = canvasRectT->GetCanvas();
    if (!camera || !canvas) return {};
    const Vector2 screen = canvas->ScreenSize();
    const Vector3 point = camera->WorldToScreenPoint(worldPosition, screen.x, screen.y);
    Vector2 local;
    if (!canvasRectT->ScreenPointToLocalPointInRectangle({point.x, point.y}, local)) return {};
    return local * CurrentScaleFactor();
}

float FlyToUIPoint::CurrentScaleFactor() const {
    if (!canvasScaler) return 1;
    if (const Canvas* canvas = canvasScaler->GetComponent<Canvas>()) return canvas->ScaleFactor();
    return 1;
}

Routine FlyToUIPoint::StepFly(Vector2 startPosition, Vector2 finalPosition, float moveDuration) {
    float elapsed = 0;
    Transform& transform = GetTransform();
    const Vector3 scale = transform.LocalScale();
    const Quaternion rotation = transform.Rotation();
    const Quaternion finalRotation = Quaternion::Euler(targetRotation);
    while (elapsed < moveDuration) {
        const float t = elapsed / moveDuration;
        if (RectTransform* rect = OwnRect())
            rect->anchoredPosition = startPosition + (finalPosition - startPosition) * t;
        transform.SetLocalScale(Vector3::Lerp(scale, scale * targetScaleMult, t));
        transform.SetRotation(NlerpRotation(rotation, finalRotation, t));
        elapsed += GetScene().GetTime().DeltaTime();
        co_await EndOfFrame();
    }
    Land();
}

void FlyToUIPoint::ReceiveNow() {
    StopAllRoutines();
    Land();
}

void FlyToUIPoint::Land() {
    if (_landed) return;
    _landed = true;
    onEndFlying.Raise(this);
    isFlyRunning = false;
    Die();
}

void FlyToUIPoint::Die() {
    GetScene().Destroy(GetGameObject());
}

void FlyToUIPoint::ResetTransform() {
    if (RectTransform* rect = OwnRect()) rect->anchoredPosition = startPos;
    GetTransform().SetLocalScale(startScale);
    GetTransform().SetRotation(startRotation);
}

}  // namespace sizeway
