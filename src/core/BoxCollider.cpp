#include "core/BoxCollider.h"

#include <cmath>

#include "core/Reflection.h"
#include "core/Transform.h"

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

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    Quaternion rotation = t.Rotation();
    Vector3 half = Vector3::Scale(Abs(size_), Abs(t.LossyScale())) * 0.5f;
    // Each world axis reaches as far as the rotated local axes project onto it. The identity
    // leaves the unit axes as they are, to the bit (their zeros are +0), so it is not applied.
    const bool turned = !math::SameBits(rotation, Quaternion{0, 0, 0, 1});
    auto turn = [&](Vector3 axis) { return turned ? rotation * axis : axis; };
    Vector3 ax = Abs(turn(Vector3{1, 0, 0})) * half.x;
    Vector3 ay = Abs(turn(Vector3{0, 1, 0})) * half.y;
    Vector3 az = Abs(turn(Vector3{0, 0, 1})) * half.z;
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.bounds = Aabb::FromCenter(t.TransformPoint(Center()), ax + ay + az);
    return shape;
}

}  // namespace sizeway
