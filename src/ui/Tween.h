#pragma once

// The movement loop the motion effects share: a routine that calls `step(t)` with
// t = elapsed / duration, first at once with t = 0, then once a frame at the end of the frame,
// adding the frame's scaled delta time after each step, so it stands still while the time scale
// is 0. Once elapsed reaches `duration` it calls `finish()` instead; the last step had t below 1,
// and nothing sets the end state exactly. A duration of 0 or less finishes at the first step
// without a step. A step returning false ends the routine at once, without finish.
//
// The step and finish are kept by value in the routine's own frame, which comes from the
// routine frame pool, so starting a movement in play does not reach the heap.

#include "core/Routine.h"
#include "core/Time.h"

namespace sizeway {

template <typename Step, typename Finish>
Routine Tween(const Time& time, float duration, Step step, Finish finish) {
    float elapsed = 0;
    while (elapsed < duration) {
        if (!step(elapsed / duration)) co_return;
        elapsed += time.DeltaTime();
        co_await EndOfFrame();
    }
    finish();
}

}  // namespace sizeway
