#include "core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/GameObject.h"
#include "core/Reflection.h"
#include "core/Scene.h"

namespace sizeway {

const TypeInfo& Transform::StaticType() {
    static const TypeInfo type = [] {
        TypeInfo info = BuildType<Transform, Component>("Transform");
        // Every object has exactly one, made with it: a scene cannot add another.
        info.create = nullptr;
        return info;
    }();
    return type;
}

void Transform::Describe(TypeBuilder<Transform>& type) {
    type.Property("position", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("rotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("scale", &Transform::LocalScale, &Transform::SetLocalScale);
}

void Transform::MarkSubtreeChanged() {
    stale_ = true;
    ++changeCount_;
    for (Transform* child : children_) child->MarkChanged();
}

void Transform::Refresh() const {
    if (parent_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        worldRotation_ = parent_->Rotation() * localRotation_;
        worldScale_ = Vector3::Scale(parent_->LossyScale(), localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * rotation : rotation);
}

namespace {
// Rotating by the identity (or its inverse) and scaling by one leave a vector of finite
// components as it is, to the bit, unless one of them is -0: the rotation adds zeros of either
// sign to each component, which keeps every nonzero value and +0 but turns -0 into +0. A
// non-finite component turns the others NaN. Those take the full operations.
inline bool PassesUnchanged(Vector3 v) {
    auto plain = [](float c) {
        uint32_t bits;
        std::memcpy(&bits, &c, sizeof bits);
        return (bits & 0x7f800000u) != 0x7f800000u && bits != 0x80000000u;
    };
    return plain(v.x) && plain(v.y) && plain(v.z);
}
}  // namespace

void Transform::NotePlainPlacement() {
    const Quaternion q = localRotation_;
    unrotated_ = math::SameBits(q, Quaternion{0, 0, 0, 1});
    plain_ = unrotated_ && math::SameBits(localScale_, Vector3::One());
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    // Objects under deep parents walk the chain on every read, and most parents on it are only
    // moved, never turned or scaled: for those one addition gives the same bits as the
    // rotation and scaling would.
    auto step = [](const Transform* at, Vector3 p) {
        if (at->plain_ && PassesUnchanged(p)) return p + at->localPosition_;
        const Vector3 scaled = Vector3::Scale(at->localScale_, p);
        if (at->unrotated_ && PassesUnchanged(scaled)) return scaled + at->localPosition_;
        return at->localRotation_ * scaled + at->localPosition_;
    };
    point = step(this, point);
    // A point that lands on this object's own position (the centre of a collider, mostly) goes
    // on up the chain exactly as the world position did when it was last refreshed.
    if (parent_ && !stale_ && math::SameBits(point, localPosition_)) return worldPosition_;
    for (const Transform* at = parent_; at; at = at->parent_) point = step(at, point);
    return point;
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(point) : point;
    Vector3 moved = inParent - localPosition_;
    if (plain_ && PassesUnchanged(moved)) return moved;
    Vector3 unrotated =
        unrotated_ && PassesUnchanged(moved) ? moved : localRotation_.Inverse() * moved;
    auto safeDivide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
            safeDivide(unrotated.z, localScale_.z)};
}

std::vector<Transform*>& Transform::SiblingList() {
    if (parent_) return parent_->children_;
    return GetScene().RootList(GetGameObject());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == this || (parent && parent->IsChildOf(*this))) return;
    if (parent && parent->GetGameObject().IsTemplate() != GetGameObject().IsTemplate()) return;
    // A dying subtree is freed as it stood when its destroy began: an object moved into it would
    // keep a freed parent, one moved out of it would be freed while still listed as a child.
    if (GetGameObject().destroyed_ || (parent && parent->GetGameObject().destroyed_)) return;
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();

    auto& oldSiblings = SiblingList();
    // From the back: a new object is placed under its parent just after it joined the roots.
    oldSiblings.erase(std::find(oldSiblings.rbegin(), oldSiblings.rend(), this).base() - 1);
    parent_ = parent;
    SiblingList().push_back(this);
    MarkChanged();

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
        auto safeDivide = [](float v, float s) { return s == 0 ? v : v / s; };
        SetLocalScale({safeDivide(scale.x, parentScale.x), safeDivide(scale.y, parentScale.y),
                       safeDivide(scale.z, parentScale.z)});
    }
    bool parentActive = !parent_ || parent_->GetGameObject().ActiveInHierarchy();
    GetGameObject().RefreshActiveInHierarchy(parentActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    auto& siblings = const_cast<Transform*>(this)->SiblingList();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = SiblingList();
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

}  // namespace sizeway
