#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

/// Carries a runner's new track position (the local z of its mover node).
using UpdatedPosEvent = EventChannel<float>;

}  // namespace sizeway
