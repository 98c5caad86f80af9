#pragma once

// One parameter of an animator controller, as the scene describes it.

#include <string>

#include "core/reflect/EnumList.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

#define SIZEWAY_ANIMATOR_PARAMETER_TYPE_MEMBERS(X) \
    X(Float, 0)                                    \
    X(Int, 1)                                      \
    X(Bool, 2)                                     \
    X(Trigger, 3)
SIZEWAY_ENUM(AnimatorParameterType, int, SIZEWAY_ANIMATOR_PARAMETER_TYPE_MEMBERS)

struct AnimatorParameter {
    SIZEWAY_DECLARE_RECORD(AnimatorParameter)

    /// Name used by Set/Get calls and transition conditions.
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    /// Starting value: the number for Float and Int, non-zero for true for Bool and Trigger.
    float defaultValue = 0;

    static void Describe(TypeBuilder<AnimatorParameter>& type);
};

}  // namespace sizeway
