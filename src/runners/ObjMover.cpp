/*
 * Turns a scale value into a speed and, while running, reports speed × frame time through a
 * routine that restarts itself every frame.
 */
#include "runners/ObjMover.h"

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(ObjMover)

void ObjMover::Describe(TypeBuilder<ObjMover>& type) {
    type.Field("settings", &ObjMover::settings);
    type.Field("speedScaleRatio", &ObjMover::speedScaleRatio);
    type.Field("currentObjSpeed", &ObjMover::currentObjSpeed);
    type.Field("onUpdatePosition", &ObjMover::onUpdatePosition);
    type.Operation("Init", &ObjMover::Init);
    type.Operation("Run", &ObjMover::Run);
    type.Operation("Stop", &ObjMover::Stop);
    type.Operation("Clear", &ObjMover::Clear);
    type.Operation("ChangeObjSpeed", &ObjMover::ChangeObjSpeed);
}

void ObjMover::Init() {
    if (settings) {
        _objSpeed = settings->boardSpeed;
        speedScaleRatio = settings->speedScaleRatio;
    }
    // The scale rule is not applied yet: at the defaults this gives 1.6, while ChangeObjSpeed(0)
    // would give 4.8.
    currentObjSpeed = _objSpeed;
}

void ObjMover::Run() {
    if (_running) return;
    _running = true;
    StartRoutine(UpdateObjPos());
}

void ObjMover::Stop() {
    StopAllRoutines();
    // Run returns early while this flag is set, so it must be cleared for a later restart.
    _running = false;
}

void ObjMover::Clear() {
    _speedMod = 0;
}

void ObjMover::ChangeObjSpeed(float newMod) {
    // With ratio 3 and base 1.6, scale 0.5 gives factor 4.5 and speed 7.2.
    _speedMod = (newMod + 1) * speedScaleRatio;
    currentObjSpeed = _speedMod * _objSpeed;
}

Routine ObjMover::UpdateObjPos() {
    for (;;) {
        // The speed is read afresh each frame, so a change shows in the next report.
        onUpdatePosition.Raise(currentObjSpeed * GetScene().GetTime().DeltaTime());
        co_await NextFrame();
    }
}

}  // namespace sizeway
