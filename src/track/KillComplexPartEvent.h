#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

class ComplexRoadPart;

/// Carries the road section that asks to be removed from its track.
using KillComplexPartEvent = EventChannel<ComplexRoadPart*>;

}  // namespace sizeway
