#pragma once

// A capsule collider: a cylinder with hemispherical ends, along one local axis (y by default).
// Non-uniform scale is taken conservatively: the radius grows with the larger of the two other
// axes' scales.

#include "core/physics/Collider.h"
#include "core/reflect/EnumList.h"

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
    float Height() const { return height_; }
    void SetHeight(float height) { Change(height_, height); }
    /// Radius in local units.
    float Radius() const { return radius_; }
    void SetRadius(float radius) { Change(radius_, radius); }
    /// The local axis the capsule lies along.
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction) { Change(direction_, direction); }

    void PlaceShape(WorldShape& shape) const override;

    static void Describe(TypeBuilder<CapsuleCollider>& type);

  private:
    float height_ = 2;
    float radius_ = 0.5f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace sizeway
