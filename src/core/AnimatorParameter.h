#pragma once

// One parameter of an animator controller, as the scene describes it.

#include <string>

#include "core/ReflectionFwd.h"

namespace sizeway {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

inline const EnumInfo& DescribeEnum(AnimatorParameterType*) {
    static const EnumInfo info{"AnimatorParameterType",
                               {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}}};
    return info;
}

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
