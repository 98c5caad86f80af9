#pragma once

#include <cstdint>

#include "core/TypeInfo.h"

namespace sizeway {

/// What a breakable obstacle does when a runner touches it.
enum class InteractObjType : int32_t { None = 0, BrickFloor = 1, BrickWall = 2 };

inline const EnumInfo& DescribeEnum(InteractObjType*) {
    static const EnumInfo info{"InteractObjType",
                               {{"None", 0}, {"BrickFloor", 1}, {"BrickWall", 2}}};
    return info;
}

}  // namespace sizeway
