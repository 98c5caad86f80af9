#pragma once

#include <cstdint>

#include "core/object/TypeInfo.h"
#include "core/reflect/EnumList.h"

namespace sizeway {

/// The kind of a road part. The track only stores it; the runner resolves each kind.
#define SIZEWAY_ROAD_PART_TYPE_MEMBERS(X) \
    X(Empty, 0)                           \
    X(SmallHole, 1)                       \
    X(BigHole, 2)                         \
    X(BrickWall, 3)                       \
    X(BrickFloor, 4)                      \
    X(Narrow, 5)                          \
    X(SmallPillars, 6)                    \
    X(BigPillars, 7)                      \
    X(Twister, 8)                         \
    X(FinalLevelPoint, 9)                 \
    X(Hammer, 10)                         \
    X(SmallGates, 11)                     \
    X(BigGates, 12)                       \
    X(SmallWideGates, 13)                 \
    X(BigWideGates, 14)
SIZEWAY_ENUM(RoadPartType, int32_t, SIZEWAY_ROAD_PART_TYPE_MEMBERS)

}  // namespace sizeway
