#pragma once

#include "core/TypeInfo.h"

namespace sizeway {

/// How the level in play is chosen: from the ordered list, or drawn from the shuffled bag.
enum class LevelMode : int { Order = 0, Random = 1 };

inline const EnumInfo& DescribeEnum(LevelMode*) {
    static const EnumInfo info{"LevelMode", {{"Order", 0}, {"Random", 1}}};
    return info;
}

}  // namespace sizeway
