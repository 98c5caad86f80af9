#pragma once

// The global time scale: pause, slow down and restore it, at once or as a glide. A glide keeps
// the fixed physics step in proportion to the time scale, so physics stays as finely resolved in
// slow motion as at full speed, and it is paced in real time, so it completes as fast in slow
// motion as at full speed. At most one glide runs: each smooth operation stops the previous one.

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class TimeMaster : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(TimeMaster, Component)

    /// Real seconds between two steps of a glide.
    static constexpr float kStepWait = 0.02f;

    /// Slow-down factor.
    float slowTimeMod = 0.4f;
    /// Glide rate.
    float speed = 1.6f;
    /// The project's fixed physics step at full speed, taken when the component is created.
    float _fixedDeltaTime = 0.02f;

    /// Time scale 0; the fixed step is left alone.
    virtual void PauseTime();
    /// Time scale 1; the fixed step is left alone.
    virtual void RestoreTime();
    /// Time scale x slowTimeMod (repeated calls compound); the fixed step is left alone.
    virtual void SlowTime();
    /// Time scale 1 and the project's fixed step. A running glide goes on.
    virtual void Clear();
    /// Glides to the current scale x `newValue` (x slowTimeMod when `newValue` <= -1).
    void SmoothSlowTime(float newValue);
    /// Glides back to time scale 1.
    void SmoothRestoreTime();

    static void Describe(TypeBuilder<TimeMaster>& type);

  protected:
    void Awake() override;

  private:
    /// The glide from the current scale to `newValue`.
    Routine StepChange(float newValue);
    /// Sets the time scale and the fixed step that goes with it.
    void Apply(float timeScale);
    /// Real duration of the current frame as the glide counts it.
    float FrameRealDuration(float start) const;
};

}  // namespace sizeway
