#include "ui/FlyToPoint.h"

#include "core/Reflection.h"
#include "core/Scene.h"
#include "ui/RotationLerp.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(FlyToPoint)

void FlyToPoint::Describe(TypeBuilder<FlyToPoint>& type) {
    type.Field("targetPosition", &FlyToPoint::targetPosition);
    type.Field("flyDuration", &FlyToPoint::flyDuration);
    type.Field("targetScaleMult", &FlyToPoint::targetScaleMult);
    type.Field("targetRotation", &FlyToPoint::targetRotation);
    type.Field("targetOffset", &FlyToPoint::targetOffset);
    type.Field("onStartFlying", &FlyToPoint::onStartFlying);
    type.Field("onEndFlying", &FlyToPoint::onEndFlying);
    type.Field("isFlyRunning", &FlyToPoint::isFlyRunning);
    type.Operation("StartFly", static_cast<void (FlyToPoint::*)()>(&FlyToPoint::StartFly));
    type.Operation("ResetTransform", &FlyToPoint::ResetTransform);
}

void FlyToPoint::Awake() {
    Component::Awake();
    startPos = GetTransform().Position();
    startScale = GetTransform().LocalScale();
    startRotation = GetTransform().Rotation();
}

void FlyToPoint::StartFly() {
    if (targetPosition) StartFly(targetPosition->GetTransform().Position());
}

void FlyToPoint::StartFly(Vector3 finalPosition) {
    onStartFlying.Raise();
    isFlyRunning = true;
    StartRoutine(StepJump(finalPosition + targetOffset, flyDuration));
}

Routine FlyToPoint::StepJump(Vector3 finalPosition, float moveDuration) {
    float elapsed = 0;
    Transform& transform = GetTransform();
    const Vector3 position = transform.Position();
    const Vector3 scale = transform.LocalScale();
    const Quaternion rotation = transform.Rotation();
    const Quaternion finalRotation = Quaternion::Euler(targetRotation);
    while (elapsed < moveDuration) {
        const float t = elapsed / moveDuration;
        transform.SetPosition(Vector3::Lerp(position, finalPosition, t));
        transform.SetLocalScale(Vector3::Lerp(scale, scale * targetScaleMult, t));
        transform.SetRotation(NlerpRotation(rotation, finalRotation, t));
        elapsed += GetScene().GetTime().DeltaTime();
        co_await EndOfFrame();
    }
    onEndFlying.Raise();
    isFlyRunning = false;
}

void FlyToPoint::ResetTransform() {
    GetTransform().SetPosition(startPos);
    GetTransform().SetLocalScale(startScale);
    GetTransform().SetRotation(startRotation);
}

}  // namespace sizeway
