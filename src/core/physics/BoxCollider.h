#pragma once

// A box collider. Its world shape is the axis-aligned box around the transformed box (see
// WorldShape.h).

#include "core/physics/Collider.h"

namespace sizeway {

class BoxCollider : public Collider {
  public:
    SIZEWAY_DECLARE_COMPONENT(BoxCollider, Collider)

    /// Edge lengths in the object's local space.
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) { Change(size_, size); }

    void PlaceShape(WorldShape& shape) const override;

    static void Describe(TypeBuilder<BoxCollider>& type);

  private:
    Vector3 size_ = Vector3::One();
};

}  // namespace sizeway
