#pragma once

#include "core/reflect/ReflectionFwd.h"
#include "track/RoadPart.h"

namespace sizeway {

/// The road part holding a runner and the one after it; made anew for each answer.
struct CurrentRoadData {
    SIZEWAY_DECLARE_RECORD(CurrentRoadData)

    /// Road part holding the runner, or none.
    Handle<RoadPart> currentRoadPart;
    /// Road part after the current one, or none.
    Handle<RoadPart> nextRoadPart;

    static void Describe(TypeBuilder<CurrentRoadData>& type);
};

}  // namespace sizeway
