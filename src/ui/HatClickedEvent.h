#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

class Hat;

/// Carries the hat of a clicked cell of the hat selection window.
using HatClickedEvent = EventChannel<Hat*>;

}  // namespace sizeway
