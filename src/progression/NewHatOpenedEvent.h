#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

class Hat;

/// Carries the hat that has just opened.
using NewHatOpenedEvent = EventChannel<Hat*>;

}  // namespace sizeway
