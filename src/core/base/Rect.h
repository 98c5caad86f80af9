#pragma once

// An axis-aligned rectangle: the corner with the smallest coordinates and the size.

#include "core/base/Math.h"

namespace sizeway {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    /// True when `point` lies inside or on the edge.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
    }
    friend bool operator==(Rect a, Rect b) = default;
};

}  // namespace sizeway
