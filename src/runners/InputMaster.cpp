#include "runners/InputMaster.h"

#include <cmath>
#include <limits>

#include "core/Reflection.h"
#include "core/Scene.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(InputMaster)

void InputMaster::Describe(TypeBuilder<InputMaster>& type) {
    type.Field("currentDragPos", &InputMaster::currentDragPos);
    type.Field("uiCanvas", &InputMaster::uiCanvas);
    type.Field("maxY", &InputMaster::maxY);
    type.Field("maxYPercentageForNormalize", &InputMaster::maxYPercentageForNormalize);
    type.Field("onDragPosChanged", &InputMaster::onDragPosChanged);
    type.Field("isActive", &InputMaster::isActive);
    type.Field("useSmoothChange", &InputMaster::useSmoothChange);
    type.Field("speed", &InputMaster::speed);
    type.Field("isFirstTap", &InputMaster::isFirstTap);
    type.Field("onFirstTap", &InputMaster::onFirstTap);
    type.Operation("ChangeIsActive", &InputMaster::ChangeIsActive);
    type.Operation("Clear", &InputMaster::Clear);
}

void InputMaster::Awake() {
    PointerHandler::Awake();
    if (uiCanvas) maxY = uiCanvas->referenceResolution.y * maxYPercentageForNormalize;
}

void InputMaster::ChangeIsActive(bool newActive) {
    isActive = newActive;
    Clear();
}

void InputMaster::Clear() {
    _currentValue = 0;
    StopAllRoutines();
    isFirstTap = true;
    // The value memory is back at 0; a finger still held carries on from where it stands now,
    // or its next move would set a target measured from its old press point.
    if (dragPointer_) currentDragPos = dragPointerPos_;
}

void InputMaster::OnPointerDown(const PointerEventData& data) {
    PointerHandler::OnPointerDown(data);
    if (!dragPointer_) {
        dragPointer_ = data.pointerId;
        dragPointerPos_ = data.position;
    }
    if (!isFirstTap) return;
    isFirstTap = false;
    onFirstTap.Raise();
}

void InputMaster::OnPointerUp(const PointerEventData& data) {
    PointerHandler::OnPointerUp(data);
    // The up comes before the end of the drag; the finger's lifting ends the drag here.
    if (!Owns(data)) return;
    currentDragPos = data.pressPosition;
    dragPointer_.reset();
}

void InputMaster::OnBeginDrag(const PointerEventData& data) {
    PointerHandler::OnBeginDrag(data);
    if (!Owns(data)) return;
    currentDragPos = data.pressPosition;
    dragPointerPos_ = data.position;
}

void InputMaster::OnEndDrag(const PointerEventData& data) {
    PointerHandler::OnEndDrag(data);
    if (!Owns(data)) return;
    currentDragPos = data.pressPosition;
    dragPointer_.reset();
}

void InputMaster::OnDrag(const PointerEventData& data) {
    PointerHandler::OnDrag(data);
    if (!Owns(data)) return;
    dragPointerPos_ = data.position;
    // A zero or negative maxY would publish infinities or reversed values: the scene is wrong.
    if (!isActive || !(maxY > 0)) return;
    float value = (currentDragPos.y - data.position.y) / maxY;
    if (value < -1) value = -1;
    if (value > 1) value = 1;
    if (!useSmoothChange) {
        onDragPosChanged.Raise(value);
        return;
    }
    StopAllRoutines();
    StartRoutine(StepChange(value));
}

Routine InputMaster::StepChange(float newValue) {
    const float start = _currentValue;
    const Time& time = GetScene().GetTime();
    const float distance = std::fabs(start - newValue);
    // No distance to cover, or time standing still: the glide is over in one step.
    float step = std::numeric_limits<float>::infinity();
    if (distance > 0 && time.TimeScale() > 0) {
        step = time.FixedDeltaTime() * (speed / distance) / time.TimeScale();
    }
    float t = 0;
    do {
        t += step;
        _currentValue = math::Lerp(start, newValue, t);
        onDragPosChanged.Raise(_currentValue);
        co_await NextFrame();
    } while (t <= 1);
    _currentValue = newValue;
    onDragPosChanged.Raise(newValue);
}

}  // namespace sizeway
