#pragma once

// The sound of the runner changing shape: bound to the player's scale channel, it plays its clip
// each time the scale passes into another notch, higher the taller the runner grows, so a drag
// is heard as a rising or falling row of ticks. A quick sweep plays no more than one tick per
// `minInterval` of real time; holding still plays nothing.

#include <string>

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class ShapeSound : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(ShapeSound, Component)

    /// The clip of one tick.
    std::string clip = "shape";
    /// Width of a notch of the scale (0..1); 0 or less plays nothing.
    float notch = 0.125f;
    /// Gain of every tick.
    float volume = 1;
    /// Pitch at scale 0 and at scale 1 (exponential between).
    float lowPitch = 0.75f;
    float highPitch = 1.5f;
    /// Least real time in seconds between two ticks.
    float minInterval = 0.06f;
    /// The notch of the last scale heard (-1: none yet), and when the last tick played.
    int _notch = -1;
    double _lastTick = -1e9;

    /// Follows the runner's scale (0..1), ticking when it enters another notch.
    void FollowScale(float scale);

    static void Describe(TypeBuilder<ShapeSound>& type);
};

}  // namespace sizeway
