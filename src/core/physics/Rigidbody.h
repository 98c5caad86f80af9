#pragma once

// A body moved by the physics world at the fixed step. The object's Transform stays the one
// source of its placement: each step reads it, so code may place a body directly, and writes it
// back.
//
// A kinematic body ignores forces, gravity and contacts; code moves it (MovePosition or the
// Transform), and it pushes dynamic bodies as an immovable one would. A dynamic body that stays
// nearly still for a while sleeps: it is no longer integrated until a force, a velocity change,
// a moving body touching it, or the loss of its support wakes it.

#include "core/base/Math.h"
#include "core/object/Component.h"
#include "core/reflect/EnumList.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

enum class ForceMode {
    Force,           // continuous: force × step / mass, applied at the next step
    Acceleration,    // continuous: acceleration × step, mass ignored
    Impulse,         // at once: impulse / mass
    VelocityChange,  // at once: added to the velocity, mass ignored
};

#define SIZEWAY_RIGIDBODY_INTERPOLATION_MEMBERS(X) \
    X(None, 0)                                     \
    X(Interpolate, 1)                              \
    X(Extrapolate, 2)
SIZEWAY_ENUM(RigidbodyInterpolation, int, SIZEWAY_RIGIDBODY_INTERPOLATION_MEMBERS)

class Rigidbody : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(Rigidbody, Component)

    /// Mass in kilograms (values below a small minimum are taken as that minimum).
    float mass = 1;
    /// Linear damping per second.
    float drag = 0;
    /// Angular damping per second.
    float angularDrag = 0.05f;
    /// Whether the world's gravity pulls this body.
    bool useGravity = true;
    /// Moved by code only; forces, gravity and contacts leave it alone.
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    /// How a renderer smooths the body between steps; the simulation itself ignores it.
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    /// World velocity in units per second (a kinematic body reports how code moved it).
    Vector3 Velocity() const { return velocity_; }
    /// Sets the velocity of a dynamic body and wakes it.
    void SetVelocity(Vector3 velocity);
    /// Angular velocity in radians per second about each world axis.
    Vector3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 angularVelocity);
    /// Applies `force` in the given mode (see ForceMode); wakes the body. No effect on kinematic
    /// bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Moves the body's object to `position` (the way to move a kinematic body).
    void MovePosition(Vector3 position);

    bool IsSleeping() const { return sleeping_; }
    /// Stops integrating this body until something wakes it.
    void Sleep();
    void WakeUp();

    static void Describe(TypeBuilder<Rigidbody>& type);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnPhysicsStateChanged(PhysicsChange change) override;

  private:
    friend class PhysicsWorld;
    friend class BodySet;
    friend class ContactSolver;

    float InverseMass() const;

    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 acceleration_;  // continuous forces gathered for the next step
    Vector3 lastPosition_;
    Vector3 shift_;  // positional correction gathered within a step
    float restTime_ = 0;
    bool isKinematic_ = false;
    bool registered_ = false;  // with the scene's physics world
    bool quiet_ = false;       // left out of the world's steps until heard of (PhysicsWorld.h)
    bool hearsMoves_ = false;  // quiet, and counted by its Transform to hear of moves
    bool noted_ = false;       // in the world's list of bodies changed since the last step
    uint64_t order_ = 0;       // registration order
    int contacts_ = 0;
    bool sleeping_ = false;
};

}  // namespace sizeway
