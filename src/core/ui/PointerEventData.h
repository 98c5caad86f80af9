#pragma once

// What a pointer handler is told about a pointer event.

#include "core/base/Math.h"

namespace sizeway {

struct PointerEventData {
    /// Where the pointer is, in screen pixels from the bottom-left corner.
    Vector2 position;
    /// How far it moved since the previous event of this pointer, in pixels.
    Vector2 delta;
    /// Where it went down.
    Vector2 pressPosition;
    /// Which finger (or mouse button) this is.
    int pointerId = 0;
};

}  // namespace sizeway
