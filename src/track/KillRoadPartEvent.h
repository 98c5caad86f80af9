#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

class RoadPart;

/// Carries the road part that asks to be removed from the endless road.
using KillRoadPartEvent = EventChannel<RoadPart*>;

}  // namespace sizeway
