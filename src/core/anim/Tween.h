#pragma once

// The movement loop the motion effects share. Component::Tween calls `step(owner, ends, t)` with
// t = elapsed / duration, first at once with t = 0, then once a frame at the end of the frame,
// adding the frame's scaled delta time after each step, so it stands still while the time scale
// is 0. Once elapsed reaches the duration it calls `finish(owner)` instead; the last step had t
// below 1, and nothing sets the end state exactly. A duration of 0 or less finishes at the first
// step without a step. A step returning false ends the routine at once, without finish.
//
// One plain member function of the owning component, not a template: the motion is a struct of
// function pointers and the two ends it moves between, copied into the routine's own frame (from
// the routine frame pool), so two motions of one object run side by side and starting one does
// not reach the heap. (clang 14 cannot assemble a templated or free-standing coroutine under
// the fuzzers' coverage instrumentation; a non-static member compiles.)
//
//   StartRoutine(Tween(motion));

#include "core/base/Math.h"
#include "core/object/Component.h"

namespace sizeway {

/// Where a motion starts and where it goes; each effect uses the members it needs.
struct TweenEnds {
    Vector3 fromPosition;
    Vector3 toPosition;
    Vector3 fromScale = Vector3::One();
    Quaternion fromRotation;
    Quaternion toRotation;
};

/// One motion: its length and what its steps and its end do to the owning component.
struct TweenMotion {
    /// Scaled seconds from t = 0 to the end.
    float duration = 0;
    /// Applies progress `t` in [0, 1); false ends the motion at once, without finish. May be null.
    bool (*step)(Component& owner, const TweenEnds& ends, float t) = nullptr;
    /// Runs once when the duration has passed; may be null.
    void (*finish)(Component& owner) = nullptr;
    TweenEnds ends;
};

}  // namespace sizeway
