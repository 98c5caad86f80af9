#include "core/physics/BoxCollider.h"

#include <cmath>

#include "core/base/Math.h"
#include "core/object/Transform.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(BoxCollider)

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
}

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

void BoxCollider::PlaceShape(WorldShape& shape) const {
    const Transform& t = GetTransform();
    Quaternion rotation = t.Rotation();
    Vector3 half = Vector3::Scale(Abs(size_), Abs(t.LossyScale())) * 0.5f;
    // Each world axis reaches as far as the rotated local axes project onto it (most boxes are
    // not turned: those keep the unit axes).
    Vector3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};
    if (!math::SameBits(rotation, Quaternion{0, 0, 0, 1})) rotation.Axes(ax, ay, az);
    ax = Abs(ax) * half.x;
    ay = Abs(ay) * half.y;
    az = Abs(az) * half.z;
    shape.kind = ShapeKind::Box;
    shape.bounds = Aabb::FromCenter(t.TransformPoint(Center()), ax + ay + az);
    shape.pointA = Vector3::Zero();
    shape.pointB = Vector3::Zero();
    shape.radius = 0;
}

}  // namespace sizeway
