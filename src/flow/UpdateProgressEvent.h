#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

/// Carries one progress or distance value.
using UpdateProgressEvent = EventChannel<float>;

}  // namespace sizeway
