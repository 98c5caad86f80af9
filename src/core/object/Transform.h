#pragma once

// Placement of a game object: local position, rotation and scale relative to its parent, and the
// ordered list of its children. The world placement is kept per object as a matrix (with the
// world rotation and lossy scale beside it), made from the parent's and recomputed on the first
// read after this object or an ancestor changed: a write marks its whole subtree stale, so reads
// are a lookup on objects that did not move, and a refresh costs the same at any depth.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/base/Math.h"
#include "core/object/Component.h"

namespace sizeway {

template <class Owner>
class TypeBuilder;

class Transform final : public Component {
  public:
    /// Reflected fields, local placement: "position", "rotation", "scale" (the scene keys of an
    /// object, Instantiate's copy and --set overrides). Never made by a factory.
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    static void Describe(TypeBuilder<Transform>& type);
    bool UpdatesEachFrame() const override { return false; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) {
        // Writing the very same value changes nothing, so it marks nothing either.
        if (math::SameBits(localPosition_, position)) return;
        localPosition_ = position;
        MarkChanged();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) {
        if (math::SameBits(localRotation_, rotation)) return;
        localRotation_ = rotation;
        localLinearStale_ = localInverseLinearStale_ = true;
        MarkChanged();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) {
        if (math::SameBits(localScale_, scale)) return;
        localScale_ = scale;
        localLinearStale_ = localInverseLinearStale_ = true;
        MarkChanged();
    }

    /// World position. Reading it alone refreshes only the position (a moving body reads its
    /// position every step and nothing else).
    Vector3 Position() const {
        if (stale_ && !positionFresh_) RefreshPosition();
        return world_.offset;
    }
    void SetPosition(Vector3 position);
    /// World rotation.
    Quaternion Rotation() const {
        if (stale_) Refresh();
        return worldRotation_;
    }
    void SetRotation(Quaternion rotation);
    /// World scale, ignoring skew from rotated parents.
    Vector3 LossyScale() const {
        if (stale_) Refresh();
        return worldScale_;
    }
    /// Grows each time this object's world placement may have changed (a write to it or to an
    /// ancestor, or a new parent); equal counts mean the world placement is unchanged.
    uint32_t ChangeCount() const {
        if (stale_) Refresh();
        return changeCount_;
    }

    /// Local point to world point.
    Vector3 TransformPoint(Vector3 point) const {
        if (stale_) Refresh();
        return world_.Apply(point);
    }
    /// World point to local point.
    Vector3 InverseTransformPoint(Vector3 point) const { return Inverse().Apply(point); }
    /// Local direction to world direction (rotation only).
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 Forward() const { return TransformDirection(Vector3::Forward()); }

    Transform* Parent() const { return parent_; }
    /// Moves this object under `parent` (nullptr: to the scene root), as the last child.
    /// With `worldPositionStays` the world placement is kept, otherwise the local one. Refused
    /// (nothing changes) when `parent` lies below this object, is of the other kind (template or
    /// scene), or when either object is being destroyed (an OnDestroy cannot move objects into
    /// or out of a dying subtree).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index`, or nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    /// Moves this object to `index` among its siblings (clamped to the valid range).
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
    /// The descendant at `path` ("Child" or "Child/Grandchild"), inactive ones included.
    Transform* Find(std::string_view path) const;
    /// True when this is `ancestor` or lies below it.
    bool IsChildOf(const Transform& ancestor) const;

  private:
    friend class Scene;
    friend class GameObject;
    friend class PhysicsWorld;

    std::vector<Transform*>& SiblingList();
    /// Marks this subtree's world placement stale. A stale object's descendants are all stale
    /// (an object is refreshed only after its ancestors), so the walk stops at stale ones.
    void MarkChanged() {
        if (!stale_) {
            MarkSubtreeChanged();
        } else {
            positionFresh_ = false;
        }
    }
    void MarkSubtreeChanged();
    /// A placement as a matrix: the images of the three unit axes and of the origin.
    struct Affine {
        Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
        Vector3 offset;
        Vector3 Linear(Vector3 v) const { return x * v.x + y * v.y + z * v.z; }
        Vector3 Apply(Vector3 point) const { return Linear(point) + offset; }
        /// This placement after `inner` (inner's point mapped by inner, then by this).
        Affine Then(const Affine& inner) const {
            return {Linear(inner.x), Linear(inner.y), Linear(inner.z), Apply(inner.offset)};
        }
    };
    /// The linear parts of the local placement and of its inverse, which depend on the local
    /// rotation and scale alone: most objects that move are carried by a moving parent or only
    /// change position, so these are made again only after a rotation or scale is written.
    void RefreshLocalLinear() const;
    void RefreshLocalInverseLinear() const;
    /// Recomputes the world placement from the parent's.
    void Refresh() const;
    /// Recomputes the world position alone (as Refresh does), leaving the rest stale.
    void RefreshPosition() const;
    /// World to local, recomputed on the first use after the placement changed.
    const Affine& Inverse() const {
        if (stale_) Refresh();
        if (inverseStale_) RefreshInverse();
        return inverse_;
    }
    void RefreshInverse() const;

    // What a refresh and a mark read and write comes first, together, so that refreshing an
    // object touches few of its cache lines; the inverse, needed far less often, comes last.
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    mutable uint32_t changeCount_ = 0;
    mutable bool stale_ = false;
    mutable bool positionFresh_ = false;  // while stale_: world_.offset is current
    mutable bool inverseStale_ = false;
    mutable bool localLinearStale_ = true;
    mutable bool localInverseLinearStale_ = true;
    // How many of this object's registered colliders and bodies the physics world leaves alone
    // until told of a change (see PhysicsWorld.h, Quiet colliders): a move is worth telling
    // only when some are.
    int16_t quietPhysicsParts_ = 0;
    mutable Affine world_;  // local to world
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::One();
    mutable Affine localLinear_;  // offset unused; as of !localLinearStale_
    std::vector<Transform*> children_;
    mutable Affine inverse_;             // world to local, as of !inverseStale_
    mutable Affine localInverseLinear_;  // offset unused; as of !localInverseLinearStale_
};

}  // namespace sizeway
