/*
 * Turns a drag value into a target measured from the rest position recorded in Awake, and glides
 * there with one routine at a time. ChangeScale and Clear both stop a running glide first, so two
 * glides never pull at the same position.
 */
#include "runners/CameraMaster.h"

#include <limits>

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(CameraMaster)

void CameraMaster::Describe(TypeBuilder<CameraMaster>& type) {
    type.Field("maxOffset", &CameraMaster::maxOffset);
    type.Field("isActive", &CameraMaster::isActive);
    type.Field("speed", &CameraMaster::speed);
    type.Operation("ChangeScale", &CameraMaster::ChangeScale);
    type.Operation("Clear", &CameraMaster::Clear);
}

void CameraMaster::Awake() {
    Component::Awake();
    _transform = &GetTransform();
    _startLocalPosition = GetTransform().LocalPosition();
}

void CameraMaster::ChangeScale(float dragValue) {
    if (!isActive) return;
    StopAllRoutines();
    Vector3 target = _startLocalPosition;
    // Counted from the rest position, not the current one, so repeated calls do not add up: with
    // maxOffset -7, a drag value of -1 shifts z by 0, 0 by -7 and 1 by -14.
    target.z += (dragValue + 1) * maxOffset;
    StartRoutine(StepChange(target));
}

void CameraMaster::Clear() {
    StopAllRoutines();
    GetTransform().SetLocalPosition(_startLocalPosition);
}

Routine CameraMaster::StepChange(Vector3 newValue) {
    Transform& rig = GetTransform();
    const Vector3 start = rig.LocalPosition();
    const float distance = (newValue - start).Length();
    // Already there: the glide is complete in its first step.
    float step = std::numeric_limits<float>::infinity();
    // The step is the share of the path covered per frame: 5 units at speed 10 with a 0.02 s frame
    // give 0.04, about 25 frames.
    if (distance > 0) step = speed / distance * GetScene().GetTime().DeltaTime();
    float t = step;
    rig.SetLocalPosition(Vector3::Lerp(start, newValue, math::Clamp01(t)));
    co_await NextFrame();
    while (t <= 1) {
        t += step;
        rig.SetLocalPosition(Vector3::Lerp(start, newValue, math::Clamp01(t)));
        co_await NextFrame();
    }
    rig.SetLocalPosition(newValue);
}

}  // namespace sizeway
