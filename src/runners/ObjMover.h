#pragma once

// Moves a runner forward. The speed in use follows the runner's scale, so the runner's shape
// also sets its pace: base × ratio × (1 + scale). While running it reports once per frame how far
// the runner advances in that frame; the body applies the distance and passes the position on.

#include "core/reflect/ReflectionFwd.h"
#include "track/Settings.h"
#include "track/UpdateFloatEvent.h"

namespace sizeway {

class ObjMover : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(ObjMover, Component)

    /// Optional source of the base speed and the ratio.
    Handle<Settings> settings;
    /// Base speed, distance units per second.
    float _objSpeed = 1.6f;
    /// Factor of the speed-from-scale rule.
    float speedScaleRatio = 3;
    /// The last speed factor worked out.
    float _speedMod = 1;
    /// Speed in use, distance units per second.
    float currentObjSpeed = 0;
    /// Carries the distance advanced in one frame.
    UpdateFloatEvent onUpdatePosition;

    /// Takes the tuning values from settings (when set); the speed in use becomes the base speed.
    void Init();
    /// Starts reporting; the first report is sent at once. While already reporting it does
    /// nothing: a second routine would move the runner twice per frame.
    void Run();
    /// True between Run and Stop.
    bool IsRunning() const { return _running; }
    /// Stops every report routine.
    void Stop();
    /// Sets the speed factor to 0; the speed in use is left until the next ChangeObjSpeed.
    void Clear();
    /// Sets the speed in use from a scale value: base × ratio × (1 + newMod).
    void ChangeObjSpeed(float newMod);

    static void Describe(TypeBuilder<ObjMover>& type);

  private:
    /// One report per frame, speed × the frame's scaled time, until stopped.
    Routine UpdateObjPos();

    bool _running = false;
};

}  // namespace sizeway
