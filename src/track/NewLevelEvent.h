#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

/// Carries the new 0-based level index.
using NewLevelEvent = EventChannel<int>;

}  // namespace sizeway
