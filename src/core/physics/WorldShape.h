#pragma once

// A collider's shape placed in the world, and the overlap and contact tests between two shapes.
//
// Boxes are taken as the axis-aligned bounds of the transformed box: a rotated box is treated as
// the (larger) box around it. Track pieces and bricks are not rotated, so this costs nothing
// where it matters and keeps every box test a plain interval test. Capsules keep their true
// shape: a segment (along the rotated axis) with a radius.

#include "core/base/Aabb.h"
#include "core/base/Math.h"

namespace sizeway {

enum class ShapeKind { Box, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    /// The box itself for boxes, the bound of the capsule for capsules.
    Aabb bounds;
    /// Capsule only: the ends of the inner segment and the radius.
    Vector3 pointA;
    Vector3 pointB;
    float radius = 0;
};

/// How two solid shapes touch: `normal` points from the first shape to the second, `depth` is
/// how far they interpenetrate along it.
struct ContactPoint {
    Vector3 normal;
    float depth = 0;
};

/// True when the shapes share interior (or touch).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
/// Fills `out` and returns true when the shapes interpenetrate.
bool ShapesContact(const WorldShape& a, const WorldShape& b, ContactPoint& out);

}  // namespace sizeway
