#pragma once

// One state of an animator controller: the clip it plays and where it may go next.

#include <string>
#include <vector>

#include "core/anim/AnimatorTransition.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

struct AnimatorState {
    SIZEWAY_DECLARE_RECORD(AnimatorState)

    /// Name used by Play and transitions.
    std::string name;
    /// Name of the clip the state plays (the renderer poses the body from it).
    std::string clip;
    /// Length of the clip in seconds at speed 1.
    float length = 1;
    /// Whether the clip starts over at its end; otherwise it holds its last pose.
    bool loop = false;
    /// Checked in order after each advance; the first that holds is taken.
    std::vector<AnimatorTransition> transitions;

    static void Describe(TypeBuilder<AnimatorState>& type);
};

}  // namespace sizeway
