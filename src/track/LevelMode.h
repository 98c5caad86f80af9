#pragma once

#include "core/object/TypeInfo.h"
#include "core/reflect/EnumList.h"

namespace sizeway {

/// How the level in play is chosen: from the ordered list, or drawn from the shuffled bag.
#define SIZEWAY_LEVEL_MODE_MEMBERS(X) \
    X(Order, 0)                       \
    X(Random, 1)
SIZEWAY_ENUM(LevelMode, int, SIZEWAY_LEVEL_MODE_MEMBERS)

}  // namespace sizeway
