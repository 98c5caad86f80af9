#pragma once

// An axis-aligned box in world space, the broad phase's bound of every collider.

#include <algorithm>

#include "core/base/Math.h"

namespace sizeway {

struct Aabb {
    Vector3 min;
    Vector3 max;

    /// The box around `center` reaching `halfExtents` along each axis.
    static Aabb FromCenter(Vector3 center, Vector3 halfExtents) {
        return {center - halfExtents, center + halfExtents};
    }
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 HalfExtents() const { return (max - min) * 0.5f; }
    /// True when the boxes share interior or touch.
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
               other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
    }
    /// True when `other` lies wholly inside this box (faces may touch).
    bool Contains(const Aabb& other) const {
        return min.x <= other.min.x && min.y <= other.min.y && min.z <= other.min.z &&
               other.max.x <= max.x && other.max.y <= max.y && other.max.z <= max.z;
    }
    /// The point of the box nearest to `point`.
    Vector3 ClosestPoint(Vector3 point) const {
        return {std::clamp(point.x, min.x, max.x), std::clamp(point.y, min.y, max.y),
                std::clamp(point.z, min.z, max.z)};
    }
    /// The box grown by `margin` on every side.
    Aabb Expanded(float margin) const {
        Vector3 m{margin, margin, margin};
        return {min - m, max + m};
    }
};

}  // namespace sizeway
