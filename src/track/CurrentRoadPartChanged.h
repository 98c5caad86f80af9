#pragma once

#include "core/object/EventChannel.h"
#include "track/CurrentRoadData.h"

namespace sizeway {

/// Carries the new current and next road part each time the runner's current part changes.
using CurrentRoadPartChanged = EventChannel<CurrentRoadData>;

}  // namespace sizeway
