#pragma once

#include <cstdint>

#include "core/object/TypeInfo.h"
#include "core/reflect/EnumList.h"

namespace sizeway {

/// What a breakable obstacle does when a runner touches it.
#define SIZEWAY_INTERACT_OBJ_TYPE_MEMBERS(X) \
    X(None, 0)                               \
    X(BrickFloor, 1)                         \
    X(BrickWall, 2)
SIZEWAY_ENUM(InteractObjType, int32_t, SIZEWAY_INTERACT_OBJ_TYPE_MEMBERS)

}  // namespace sizeway
