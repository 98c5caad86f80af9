#pragma once

// A box collider. Its world shape is the axis-aligned box around the transformed box (see
// WorldShape.h).

#include "core/Collider.h"

namespace sizeway {

class BoxCollider : public Collider {
  public:
    SIZEWAY_DECLARE_COMPONENT(BoxCollider, Collider)

    /// Edge lengths in the object's local space.
    Vector3 size = Vector3::One();

    WorldShape ComputeWorldShape() const override;
    ShapeSettings CurrentShapeSettings() const override {
        return {{center.x, center.y, center.z, size.x, size.y, size.z}, true};
    }

    static void Describe(TypeBuilder<BoxCollider>& type);
};

}  // namespace sizeway
