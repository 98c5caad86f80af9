#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

class FlyToUIPoint;

/// Carries the interface element that has landed.
using FlyToUIEvent = EventChannel<FlyToUIPoint*>;

}  // namespace sizeway
