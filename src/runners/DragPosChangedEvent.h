#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

/// Carries the drag value in [-1, 1]: the value the drag started from (0 after a reset) plus 1
/// for every maxY pixels the finger slid down from where it went down (towards 1, tall), minus
/// 1 for every maxY it slid up (towards -1, flat).
using DragPosChangedEvent = EventChannel<float>;

/// The runner's scale in [0, 1] for a drag value in [-1, 1]: (v + 1) × 0.5.
constexpr float ScaleOfDrag(float dragValue) {
    return (dragValue + 1) * 0.5f;
}

}  // namespace sizeway
