/*
 * Moves, scales and turns an object together in one tween. Both StartFly forms end in StepJump,
 * which captures the ends of the motion and hands the tween its step and finish callbacks; the
 * channels and isFlyRunning mark the flight's start and end for others. ResetTransform relies on
 * what Awake stored, which flights do not change.
 */
#include "ui/FlyToPoint.h"

#include "core/anim/Tween.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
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
    // StartFly is overloaded, so the cast picks the form without arguments.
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
    const Transform& transform = GetTransform();
    TweenMotion motion;
    motion.duration = moveDuration;
    motion.step = [](Component& owner, const TweenEnds& ends, float t) {
        auto& self = static_cast<FlyToPoint&>(owner);
        Transform& moved = self.GetTransform();
        moved.SetPosition(Vector3::Lerp(ends.fromPosition, ends.toPosition, t));
        // The factor applies to the scale this flight started with: from 2 with a factor of 0.5, t
        // = 0.5 gives 1.5. A further flight without ResetTransform scales from whatever the last
        // one left.
        moved.SetLocalScale(
            Vector3::Lerp(ends.fromScale, ends.fromScale * self.targetScaleMult, t));
        moved.SetRotation(NlerpRotation(ends.fromRotation, ends.toRotation, t));
        return true;
    };
    // Listeners of onEndFlying run while isFlyRunning is still true.
    motion.finish = [](Component& owner) {
        auto& self = static_cast<FlyToPoint&>(owner);
        self.onEndFlying.Raise();
        self.isFlyRunning = false;
    };
    // The ends are read once, after onStartFlying was raised, so a target that moves later is not
    // followed. targetScaleMult is the exception, as each step reads it afresh.
    motion.ends = {transform.Position(), finalPosition, transform.LocalScale(),
                   transform.Rotation(), Quaternion::Euler(targetRotation)};
    return Tween(motion);
}

void FlyToPoint::ResetTransform() {
    GetTransform().SetPosition(startPos);
    GetTransform().SetLocalScale(startScale);
    GetTransform().SetRotation(startRotation);
}

}  // namespace sizeway
