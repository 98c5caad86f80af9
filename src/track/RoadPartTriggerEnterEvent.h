#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

class RoadPart;

/// Carries the road part a runner's trigger volume touched.
using RoadPartTriggerEnterEvent = EventChannel<RoadPart*>;

}  // namespace sizeway
