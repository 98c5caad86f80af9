#pragma once

// Base of the collision shapes. A collider moves with the Rigidbody on its object or on its
// nearest ancestor (its attached body); without one it is static.
//
// Static colliders are placed in the broad phase once, at the first physics step after they
// registered (so an object may be instantiated and then moved within the same frame), and are not
// re-read after that: the track's thousands of parts then cost nothing per step. Move a static
// collider by giving it a kinematic Rigidbody, or call SyncTransform (or
// PhysicsWorld::SyncTransforms) after moving it.
//
// A collider registers with the scene's PhysicsWorld in Awake and leaves it in OnDestroy; while
// it is disabled or its object is inactive in the hierarchy it takes part in nothing.

#include <cstdint>

#include "core/base/Math.h"
#include "core/object/Component.h"
#include "core/physics/WorldShape.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class Rigidbody;
struct MovingProxy;

class Collider : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(Collider, Component)

    /// Reports trigger contacts instead of pushing bodies apart.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { Change(isTrigger_, trigger); }
    /// Centre of the shape in the object's local space.
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) { Change(center_, center); }

    /// The shape placed in the world from the object's Transform (position, rotation, lossy
    /// scale).
    WorldShape ComputeWorldShape() const {
        WorldShape shape;
        PlaceShape(shape);
        return shape;
    }
    /// Writes that shape over `shape` in place: a shape returned by value is written through
    /// the stack and read back wide, which waits on the narrow writes.
    virtual void PlaceShape(WorldShape& shape) const = 0;
    /// Grows whenever a setting the world shape is made from changes (every kind's setters call
    /// NoteSettingChanged), so that an unchanged shape need not be re-read.
    uint32_t SettingsVersion() const { return settingsVersion_; }
    /// The Rigidbody this collider moves with, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const { return body_; }
    /// Re-reads the placement of a static collider that was moved (no effect on moving ones).
    void SyncTransform();

    static void Describe(TypeBuilder<Collider>& type);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnPhysicsStateChanged(PhysicsChange change) override;
    /// Tells the physics world that a setting the shape or its contacts depend on changed.
    void NoteSettingChanged();
    /// Sets one of those settings; writing the very same value changes nothing.
    template <class T>
    void Change(T& setting, T value) {
        if (math::SameBits(setting, value)) return;
        setting = value;
        NoteSettingChanged();
    }

  private:
    friend class PhysicsWorld;
    friend class StaticIndex;
    friend class MovingSet;

    bool isTrigger_ = false;
    Vector3 center_;
    uint32_t settingsVersion_ = 0;
    Rigidbody* body_ = nullptr;
    uint32_t physicsId_ = 0;
    bool staticProxy_ = false;
    bool longProxy_ = false;
    bool noted_ = false;       // in the world's list of colliders changed since the last step
    bool quiet_ = false;       // left alone by the world until heard of (PhysicsWorld.h)
    bool hearsMoves_ = false;  // quiet, and counted by its Transform to hear of moves
    MovingProxy* movingProxy_ = nullptr;  // the moving set's record of it, while it moves
    float proxyMinZ_ = 0;
};

}  // namespace sizeway
