#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

/// Carries a runner's scale in [0, 1]: 0 flat, 0.5 neutral, 1 tall. The runner publishes it;
/// its road and the road's scale hint follow it.
using RunnerScaleEvent = EventChannel<float>;

}  // namespace sizeway
