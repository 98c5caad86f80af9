/*
 * Turns the local height, radius and axis into a world-space segment with a radius, plus the box
 * around it. The settings are exposed as properties through their setters, so a changed value is
 * reported by the base class.
 */
#include "core/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "core/object/Transform.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(CapsuleCollider)

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight);
    type.Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius);
    type.Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::PlaceShape(WorldShape& shape) const {
    const Transform& t = GetTransform();
    Vector3 scale = t.LossyScale();
    float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int along = static_cast<int>(direction_);
    // The two other axes are found by wrapping round: Y (1) gives 2 and 0. With scale (1, 3, 2)
    // and the default sizes the world radius is 0.5 * 2 = 1.
    float across = std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
    float worldRadius = std::fabs(radius_) * across;
    // Never less than the radius: a capsule too short for its ends becomes a sphere, with both
    // points at the middle.
    float halfHeight = std::max(std::fabs(height_) * s[along] * 0.5f, worldRadius);
    Vector3 axis = t.Rotation() * axes[along];
    Vector3 middle = t.TransformPoint(Center());

    shape.kind = ShapeKind::Capsule;
    shape.radius = worldRadius;
    shape.pointA = middle - axis * (halfHeight - worldRadius);
    shape.pointB = middle + axis * (halfHeight - worldRadius);
    Vector3 r{worldRadius, worldRadius, worldRadius};
    Vector3 low{std::min(shape.pointA.x, shape.pointB.x), std::min(shape.pointA.y, shape.pointB.y),
                std::min(shape.pointA.z, shape.pointB.z)};
    Vector3 high{std::max(shape.pointA.x, shape.pointB.x), std::max(shape.pointA.y, shape.pointB.y),
                 std::max(shape.pointA.z, shape.pointB.z)};
    shape.bounds = {low - r, high + r};
}

}  // namespace sizeway
