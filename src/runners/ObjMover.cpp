#include "runners/ObjMover.h"

#include "core/Scene.h"

namespace sizeway {

void ObjMover::Init() {
    if (settings) {
        _objSpeed = settings->boardSpeed;
        speedScaleRatio = settings->speedScaleRatio;
    }
    currentObjSpeed = _objSpeed;
}

void ObjMover::Run() {
    if (_running) return;
    _running = true;
    StartRoutine(UpdateObjPos());
}

void ObjMover::Stop() {
    StopAllRoutines();
    _running = false;
}

void ObjMover::Clear() {
    _speedMod = 0;
}

void ObjMover::ChangeObjSpeed(float newMod) {
    _speedMod = (newMod + 1) * speedScaleRatio;
    currentObjSpeed = _speedMod * _objSpeed;
}

Routine ObjMover::UpdateObjPos() {
    for (;;) {
        onUpdatePosition.Raise(currentObjSpeed * GetScene().GetTime().DeltaTime());
        co_await NextFrame();
    }
}

}  // namespace sizeway
