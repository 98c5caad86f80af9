#pragma once

#include <cstdint>

#include "core/TypeInfo.h"

namespace sizeway {

/// Which runner a complex road belongs to: the player's track fills the shared twin queue, the
/// bot's track empties it.
enum class RoadType : int32_t { Player = 0, Bot = 1 };

inline const EnumInfo& DescribeEnum(RoadType*) {
    static const EnumInfo info{"RoadType", {{"Player", 0}, {"Bot", 1}}};
    return info;
}

}  // namespace sizeway
