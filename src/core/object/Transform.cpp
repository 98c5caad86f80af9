#include "core/object/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/object/GameObject.h"
#include "core/object/Scene.h"

namespace sizeway {

void Transform::MarkSubtreeChanged() {
    stale_ = true;
    positionFresh_ = false;
    ++changeCount_;
    if (quietPhysicsParts_ > 0) GetGameObject().NotePhysicsChange(PhysicsChange::Placement);
    for (Transform* child : children_) child->MarkChanged();
}

void Transform::RefreshLocalLinear() const {
    // The rotated axes, each scaled. The axes are the rotation's matrix columns, the same map
    // as rotating each unit axis.
    Vector3 ax, ay, az;
    localRotation_.Axes(ax, ay, az);
    localLinear_.x = ax * localScale_.x;
    localLinear_.y = ay * localScale_.y;
    localLinear_.z = az * localScale_.z;
    localLinearStale_ = false;
}

void Transform::Refresh() const {
    // The local placement as a matrix: the scaled, rotated axes, then the offset.
    if (localLinearStale_) RefreshLocalLinear();
    const Affine local{localLinear_.x, localLinear_.y, localLinear_.z, localPosition_};
    if (parent_) {
        if (parent_->stale_) parent_->Refresh();
        world_ = parent_->world_.Then(local);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    inverseStale_ = true;
    stale_ = false;
}

void Transform::RefreshPosition() const {
    if (parent_) {
        if (parent_->stale_) parent_->Refresh();
        world_.offset = parent_->world_.Apply(localPosition_);
    } else {
        world_.offset = localPosition_;
    }
    positionFresh_ = true;
}

void Transform::RefreshLocalInverseLinear() const {
    // Undoes the rotation, then the scale (an axis of zero scale maps to zero).
    auto reciprocal = [](float s) { return s == 0 ? 0.0f : 1 / s; };
    const Vector3 shrink{reciprocal(localScale_.x), reciprocal(localScale_.y),
                         reciprocal(localScale_.z)};
    const Quaternion back = localRotation_.Inverse();
    localInverseLinear_.x = Vector3::Scale(shrink, back * Vector3{1, 0, 0});
    localInverseLinear_.y = Vector3::Scale(shrink, back * Vector3{0, 1, 0});
    localInverseLinear_.z = Vector3::Scale(shrink, back * Vector3{0, 0, 1});
    localInverseLinearStale_ = false;
}

void Transform::RefreshInverse() const {
    // Undoes the local placement: the offset, then the rotation and scale.
    if (localInverseLinearStale_) RefreshLocalInverseLinear();
    Affine local{localInverseLinear_.x, localInverseLinear_.y, localInverseLinear_.z, {}};
    local.offset = -local.Linear(localPosition_);
    if (parent_) {
        inverse_ = local.Then(parent_->Inverse());
    } else {
        inverse_ = local;
    }
    inverseStale_ = false;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * rotation : rotation);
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
