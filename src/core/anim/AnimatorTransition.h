#pragma once

// A transition from an animator state (or from any state) to another, as the scene describes it.
// It is taken when its condition holds and, with an exit time, once the state has played that far.

#include <cstddef>
#include <string>

#include "core/reflect/EnumList.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

#define SIZEWAY_TRANSITION_CONDITION_MEMBERS(X)                                         \
    X(None, 0)     /* no parameter condition: needs an exit time */                     \
    X(If, 1)       /* Bool true, or Trigger set (the trigger is consumed when taken) */ \
    X(IfNot, 2)    /* Bool false */                                                     \
    X(Greater, 3)  /* Float or Int above the threshold */                               \
    X(Less, 4)     /* Float or Int below the threshold */                               \
    X(Equals, 5)   /* Int equal to the threshold */                                     \
    X(NotEqual, 6) /* Int different from the threshold */
SIZEWAY_ENUM(TransitionCondition, int, SIZEWAY_TRANSITION_CONDITION_MEMBERS)

struct AnimatorTransition {
    SIZEWAY_DECLARE_RECORD(AnimatorTransition)

    /// Name of the state this transition leads to.
    std::string to;
    /// The parameter the condition reads (unused with None).
    std::string parameter;
    TransitionCondition condition = TransitionCondition::If;
    /// Compared with Float and Int parameters.
    float threshold = 0;
    /// Normalised time of the state from which the transition may be taken; below 0: none.
    float exitTime = -1;

    static void Describe(TypeBuilder<AnimatorTransition>& type);

    // Not part of the description: where the animator last found `parameter` among its
    // parameters, and how many it had then (Animator::Holds reads it again only after a change).
    mutable int foundParameter = -1;
    mutable std::size_t searchedAmong = 0;
};

}  // namespace sizeway
