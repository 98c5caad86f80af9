#pragma once

// A runner's footsteps: bound to the runner's position channel, it plays its clip each time the
// runner has run one stride further along its road, the two feet at slightly different pitches.
// A runner that stands still (before the race, after a fall or the finish) makes no steps, and a
// jump back (a new race) or far ahead starts counting again without a step.

#include <string>

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class StepSound : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(StepSound, Component)

    /// The clip of one step.
    std::string clip = "step";
    /// Road units between two steps; 0 or less makes no steps.
    float stride = 1.8f;
    /// Gain of every step.
    float volume = 1;
    /// Pitch of every other step (the other foot).
    float otherFootPitch = 0.9f;
    /// Placed by the runner's world position (the other lane plays quieter, to its side).
    bool spatial = true;
    /// Where the last step was counted from; counting starts at the first position heard.
    float _lastStep = 0;
    bool _counting = false;
    int _steps = 0;

    /// Follows the runner to `position` along its road, stepping once when it has run a stride.
    void MoveTo(float position);

    static void Describe(TypeBuilder<StepSound>& type);
};

}  // namespace sizeway
