#include "runners/InputMaster.h"

#include <cmath>
#include <limits>

#include "core/object/Scene.h"
#include "core/object/Transform.h"
#include "core/reflect/Reflection.h"
#include "core/ui/Canvas.h"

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
    type.Field("dragRange", &InputMaster::dragRange);
    type.Field("maxDragShare", &InputMaster::maxDragShare);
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

float InputMaster::PhysicalMaxY() const {
    // The outermost canvas is the one the front end hands the screen to.
    const Canvas* canvas = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (const auto* found = t->GetGameObject().GetComponent<Canvas>()) canvas = found;
    }
    if (!canvas || !(dragRange > 0)) return maxY;
    const float range = dragRange * canvas->PixelRatio();
    const float ceiling = maxDragShare * canvas->ScreenSize().y;
    return ceiling > 0 && range > ceiling ? ceiling : range;
}

void InputMaster::ChangeIsActive(bool newActive) {
    isActive = newActive;
    Clear();
}

void InputMaster::Clear() {
    _currentValue = 0;
    _targetValue = 0;
    pressValue_ = 0;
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
        // The new drag carries on from the value the last one left, measured at this screen's
        // density; both hold until the finger lifts, so a rotation mid-drag does not jump.
        pressValue_ = _targetValue;
        maxY = PhysicalMaxY();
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
    float value = pressValue_ + (currentDragPos.y - data.position.y) / maxY;
    if (value < -1) value = -1;
    if (value > 1) value = 1;
    _targetValue = value;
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
    // The first step runs inside the move, before the coming frame: the last frame's length is
    // the best guess of it (before any frame, the tuned one).
    float frame = time.UnscaledDeltaTime() > 0 ? time.UnscaledDeltaTime() : kGlideFrame;
    float t = 0;
    do {
        // At the tuned frame length the factor is exactly 1, so a run at that rate glides as
        // it always did.
        t += std::isinf(step) ? step : step * (frame / kGlideFrame);
        _currentValue = math::Lerp(start, newValue, t);
        onDragPosChanged.Raise(_currentValue);
        co_await NextFrame();
        frame = time.UnscaledDeltaTime();
    } while (t <= 1);
    _currentValue = newValue;
    onDragPosChanged.Raise(newValue);
}

}  // namespace sizeway
