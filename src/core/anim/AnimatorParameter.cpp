/*
 * Registers a parameter's fields for reflection; defaultValue goes under the key "default", which
 * differs from its member name.
 */
#include "core/anim/AnimatorParameter.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(AnimatorParameter)

void AnimatorParameter::Describe(TypeBuilder<AnimatorParameter>& type) {
    type.Field("name", &AnimatorParameter::name);
    type.Field("type", &AnimatorParameter::type);
    type.Field("default", &AnimatorParameter::defaultValue);
}

}  // namespace sizeway
