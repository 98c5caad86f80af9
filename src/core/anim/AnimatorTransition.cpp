/*
 * Registers a transition's described fields for reflection; foundParameter and searchedAmong stay
 * out because Animator::ParameterOf fills them while running.
 */
#include "core/anim/AnimatorTransition.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(AnimatorTransition)

void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& type) {
    type.Field("to", &AnimatorTransition::to);
    type.Field("parameter", &AnimatorTransition::parameter);
    type.Field("condition", &AnimatorTransition::condition);
    type.Field("threshold", &AnimatorTransition::threshold);
    type.Field("exitTime", &AnimatorTransition::exitTime);
}

}  // namespace sizeway
