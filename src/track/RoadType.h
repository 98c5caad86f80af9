#pragma once

#include <cstdint>

#include "core/object/TypeInfo.h"
#include "core/reflect/EnumList.h"

namespace sizeway {

/// Which runner a complex road belongs to: the player's track fills the shared twin queue, the
/// bot's track empties it.
#define SIZEWAY_ROAD_TYPE_MEMBERS(X) \
    X(Player, 0)                     \
    X(Bot, 1)
SIZEWAY_ENUM(RoadType, int32_t, SIZEWAY_ROAD_TYPE_MEMBERS)

}  // namespace sizeway
