/*
 * Runs one tween from a captured rotation to a target. Both StartRotate overloads end in the same
 * path: the named one copies its entry into targetRotation, then calls the plain one, which raises
 * onStartRotation and starts the routine StepRotate builds. Awake has to run first, since it
 * supplies the target and the starting rotation.
 */
#include "ui/Rotator.h"

#include "core/anim/Tween.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "ui/RotationLerp.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Rotator)

void Rotator::Describe(TypeBuilder<Rotator>& type) {
    type.Field("rotationsList", &Rotator::rotationsList);
    type.Field("targetRotation", &Rotator::targetRotation);
    type.Field("rotateDuration", &Rotator::rotateDuration);
    type.Field("onStartRotation", &Rotator::onStartRotation);
    type.Field("onEndRotation", &Rotator::onEndRotation);
    type.Field("targetTransform", &Rotator::targetTransform);
    type.Operation("StartRotate", static_cast<void (Rotator::*)()>(&Rotator::StartRotate));
    type.Operation("StartRotateByName",
                   static_cast<void (Rotator::*)(std::string)>(&Rotator::StartRotate));
}

void Rotator::Awake() {
    Component::Awake();
    // The fallback must come before the capture below, which reads through targetTransform.
    if (!targetTransform) targetTransform = &GetTransform();
    _startRotation = targetTransform->Rotation();
}

void Rotator::StartRotate() {
    // This compares the squared length, so anything shorter than 0.00001 degrees counts as zero. A
    // named entry holding the zero vector therefore starts nothing either, though it has already
    // replaced targetRotation.
    if (Vector3::Dot(targetRotation, targetRotation) < 1e-10f) return;
    onStartRotation.Raise();
    StartRoutine(StepRotate());
}

void Rotator::StartRotate(std::string rotationName) {
    const std::optional<Vector3> rotation = GetRotationByName(rotationName);
    if (!rotation) return;
    targetRotation = *rotation;
    StartRotate();
}

std::optional<Vector3> Rotator::GetRotationByName(const std::string& rotationName) const {
    for (const NamedVector3& entry : rotationsList) {
        if (entry.name == rotationName) return entry.vector;
    }
    return std::nullopt;
}

// Every step starts from the rotation captured at Awake; a target gone ends the turn unfinished.
Routine Rotator::StepRotate() {
    TweenMotion motion;
    motion.duration = rotateDuration;
    motion.step = [](Component& owner, const TweenEnds& ends, float t) {
        auto& self = static_cast<Rotator&>(owner);
        if (!self.targetTransform) return false;
        self.targetTransform->SetRotation(NlerpRotation(self._startRotation, ends.toRotation, t));
        return true;
    };
    motion.finish = [](Component& owner) { static_cast<Rotator&>(owner).onEndRotation.Raise(); };
    // The target is converted once, here, so changing targetRotation later does not redirect a
    // turn already under way.
    motion.ends.toRotation = Quaternion::Euler(targetRotation);
    return Tween(motion);
}

}  // namespace sizeway
