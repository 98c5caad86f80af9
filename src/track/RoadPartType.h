#pragma once

#include <cstdint>

#include "core/TypeInfo.h"

namespace sizeway {

/// The kind of a road part. The track only stores it; the runner resolves each kind.
enum class RoadPartType : int32_t {
    Empty = 0,
    SmallHole = 1,
    BigHole = 2,
    BrickWall = 3,
    BrickFloor = 4,
    Narrow = 5,
    SmallPillars = 6,
    BigPillars = 7,
    Twister = 8,
    FinalLevelPoint = 9,
    Hammer = 10,
    SmallGates = 11,
    BigGates = 12,
    SmallWideGates = 13,
    BigWideGates = 14,
};

inline const EnumInfo& DescribeEnum(RoadPartType*) {
    static const EnumInfo info{"RoadPartType",
                               {{"Empty", 0},
                                {"SmallHole", 1},
                                {"BigHole", 2},
                                {"BrickWall", 3},
                                {"BrickFloor", 4},
                                {"Narrow", 5},
                                {"SmallPillars", 6},
                                {"BigPillars", 7},
                                {"Twister", 8},
                                {"FinalLevelPoint", 9},
                                {"Hammer", 10},
                                {"SmallGates", 11},
                                {"BigGates", 12},
                                {"SmallWideGates", 13},
                                {"BigWideGates", 14}}};
    return info;
}

}  // namespace sizeway
