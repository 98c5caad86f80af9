#include "runners/TimeMaster.h"

#include <algorithm>
#include <cmath>

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(TimeMaster)

void TimeMaster::Describe(TypeBuilder<TimeMaster>& type) {
    type.Field("slowTimeMod", &TimeMaster::slowTimeMod);
    type.Field("speed", &TimeMaster::speed);
    type.Operation("PauseTime", &TimeMaster::PauseTime);
    type.Operation("RestoreTime", &TimeMaster::RestoreTime);
    type.Operation("SlowTime", &TimeMaster::SlowTime);
    type.Operation("Clear", &TimeMaster::Clear);
    type.Operation("SmoothSlowTime", &TimeMaster::SmoothSlowTime);
    type.Operation("SmoothRestoreTime", &TimeMaster::SmoothRestoreTime);
}

void TimeMaster::Awake() {
    Component::Awake();
    _fixedDeltaTime = GetScene().GetTime().FixedDeltaTime();
}

void TimeMaster::PauseTime() {
    GetScene().GetTime().SetTimeScale(0);
}

void TimeMaster::RestoreTime() {
    GetScene().GetTime().SetTimeScale(1);
}

void TimeMaster::SlowTime() {
    Time& time = GetScene().GetTime();
    time.SetTimeScale(time.TimeScale() * slowTimeMod);
}

void TimeMaster::Clear() {
    Time& time = GetScene().GetTime();
    time.SetTimeScale(1);
    time.SetFixedDeltaTime(_fixedDeltaTime);
}

void TimeMaster::SmoothSlowTime(float newValue) {
    StopAllRoutines();
    const float factor = newValue > -1 ? newValue : slowTimeMod;
    StartRoutine(StepChange(GetScene().GetTime().TimeScale() * factor));
}

void TimeMaster::SmoothRestoreTime() {
    StopAllRoutines();
    StartRoutine(StepChange(1));
}

Routine TimeMaster::StepChange(float newValue) {
    const float start = GetScene().GetTime().TimeScale();
    // From a standstill, or with nothing to change, the step would divide by zero: the target
    // is applied at once.
    if (start == 0 || start == newValue) {
        Apply(newValue);
        co_await WaitForRealSeconds(kStepWait);
        co_return;
    }
    const float step = speed / std::fabs(start - newValue) * FrameRealDuration(start);
    float t = 0;
    while (t <= 1) {
        t += step;
        const float value = start + (newValue - start) * std::min(t, 1.0f);
        Apply(std::clamp(value, 0.0f, 1.0f));
        co_await WaitForRealSeconds(kStepWait);
    }
    Apply(newValue);
}

void TimeMaster::Apply(float timeScale) {
    Time& time = GetScene().GetTime();
    time.SetTimeScale(timeScale);
    time.SetFixedDeltaTime(_fixedDeltaTime * timeScale);
}

float TimeMaster::FrameRealDuration(float start) const {
    // The frame's scaled time over the scale it ran at. Before the first frame there is none
    // yet; the glide then counts one wait per step, so it still ends.
    const float real = GetScene().GetTime().DeltaTime() / start;
    return real > 0 ? real : kStepWait;
}

}  // namespace sizeway
