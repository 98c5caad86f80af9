#pragma once

// The finger of a tutorial hint: it strokes its interface element from `from` to `to` and, after
// a short rest, starts over, as a finger dragging on the screen would. It counts real time, so
// it keeps moving while a tutorial stage holds the race nearly still.

#include "core/base/Math.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class FingerSwipe : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(FingerSwipe, Component)

    /// Anchored positions where a stroke starts and ends.
    Vector2 from;
    Vector2 to;
    /// Real seconds of one stroke, and of the rest at its end before the next.
    float strokeTime = 0.9f;
    float restTime = 0.4f;
    /// Real seconds since the current stroke began.
    float _elapsed = 0;

    /// The anchored position `elapsed` real seconds into a stroke (eased; held at `to` while
    /// resting).
    Vector2 PositionAt(float elapsed) const;

    static void Describe(TypeBuilder<FingerSwipe>& type);

  protected:
    void Update() override;
};

}  // namespace sizeway
