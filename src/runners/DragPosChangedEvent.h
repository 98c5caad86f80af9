#pragma once

#include "core/EventChannel.h"

namespace sizeway {

/// Carries the drag value in [-1, 1].
using DragPosChangedEvent = EventChannel<float>;

}  // namespace sizeway
