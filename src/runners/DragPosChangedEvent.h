#pragma once

#include "core/EventChannel.h"

namespace sizeway {

/// Carries the drag value in [-1, 1]: -1 the finger a full maxY below where it went down (flat),
/// 0 at it, 1 a full maxY above it (tall).
using DragPosChangedEvent = EventChannel<float>;

/// The runner's scale in [0, 1] for a drag value in [-1, 1]: (v + 1) × 0.5.
constexpr float ScaleOfDrag(float dragValue) {
    return (dragValue + 1) * 0.5f;
}

}  // namespace sizeway
