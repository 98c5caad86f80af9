#pragma once

// A transition from an animator state (or from any state) to another, as the scene describes it.
// It is taken when its condition holds and, with an exit time, once the state has played that far.

#include <string>

#include "core/ReflectionFwd.h"

namespace sizeway {

enum class TransitionCondition {
    None,      // no parameter condition: needs an exit time
    If,        // Bool true, or Trigger set (the trigger is consumed when taken)
    IfNot,     // Bool false
    Greater,   // Float or Int above the threshold
    Less,      // Float or Int below the threshold
    Equals,    // Int equal to the threshold
    NotEqual,  // Int different from the threshold
};

inline const EnumInfo& DescribeEnum(TransitionCondition*) {
    static const EnumInfo info{"TransitionCondition",
                               {{"None", 0},
                                {"If", 1},
                                {"IfNot", 2},
                                {"Greater", 3},
                                {"Less", 4},
                                {"Equals", 5},
                                {"NotEqual", 6}}};
    return info;
}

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
};

}  // namespace sizeway
