#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

/// Carries one float: the distance a runner advances in one frame. (A runner's scale travels on
/// RunnerScaleEvent.)
using UpdateFloatEvent = EventChannel<float>;

}  // namespace sizeway
