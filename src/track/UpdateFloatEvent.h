#pragma once

#include "core/EventChannel.h"

namespace sizeway {

/// Carries one float: a runner's scale, or the distance it advances in one frame.
using UpdateFloatEvent = EventChannel<float>;

}  // namespace sizeway
