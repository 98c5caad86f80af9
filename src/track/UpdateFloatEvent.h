#pragma once

#include "core/EventChannel.h"

namespace sizeway {

/// Carries one float: a runner's scale, each time it changes.
using UpdateFloatEvent = EventChannel<float>;

}  // namespace sizeway
