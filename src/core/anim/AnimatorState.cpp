/*
 * Registers a state's fields for reflection, including its list of transitions, so each state
 * carries its own ways out.
 */
#include "core/anim/AnimatorState.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(AnimatorState)

void AnimatorState::Describe(TypeBuilder<AnimatorState>& type) {
    type.Field("name", &AnimatorState::name);
    type.Field("clip", &AnimatorState::clip);
    type.Field("length", &AnimatorState::length);
    type.Field("loop", &AnimatorState::loop);
    type.Field("transitions", &AnimatorState::transitions);
}

}  // namespace sizeway
