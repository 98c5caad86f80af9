#include "ui/Rotator.h"

#include "core/Scene.h"
#include "ui/RotationLerp.h"
#include "ui/Tween.h"

namespace sizeway {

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
    if (!targetTransform) targetTransform = &GetTransform();
    _startRotation = targetTransform->Rotation();
}

void Rotator::StartRotate() {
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

Routine Rotator::StepRotate() {
    const Quaternion finalRotation = Quaternion::Euler(targetRotation);
    return Tween(
        GetScene().GetTime(), rotateDuration,
        [this, finalRotation](float t) {
            // The target may be destroyed mid-turn: the rotation then ends without its end report.
            if (!targetTransform) return false;
            targetTransform->SetRotation(NlerpRotation(_startRotation, finalRotation, t));
            return true;
        },
        [this] { onEndRotation.Raise(); });
}

}  // namespace sizeway
