#pragma once

// A capsule collider: a cylinder with hemispherical ends, along one local axis (y by default).
// Non-uniform scale is taken conservatively: the radius grows with the larger of the two other
// axes' scales.

#include "core/Collider.h"
#include "core/EnumList.h"

namespace sizeway {

#define SIZEWAY_CAPSULE_DIRECTION_MEMBERS(X) \
    X(X, 0)                                  \
    X(Y, 1)                                  \
    X(Z, 2)
SIZEWAY_ENUM(CapsuleDirection, int, SIZEWAY_CAPSULE_DIRECTION_MEMBERS)

class CapsuleCollider : public Collider {
  public:
    SIZEWAY_DECLARE_COMPONENT(CapsuleCollider, Collider)

    /// Total length from end to end, ends included, in local units.
    float height = 2;
    /// Radius in local units.
    float radius = 0.5f;
    /// The local axis the capsule lies along.
    CapsuleDirection direction = CapsuleDirection::Y;

    WorldShape ComputeWorldShape() const override;
    ShapeSettings CurrentShapeSettings() const override {
        return {{center.x, center.y, center.z, height, radius, static_cast<float>(direction)},
                true};
    }

    static void Describe(TypeBuilder<CapsuleCollider>& type);
};

}  // namespace sizeway
