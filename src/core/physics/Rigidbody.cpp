/*
 * Holds a body's motion state and turns calls from game code into changes of it, while integration
 * and contacts are left to the physics world. Setters and forces act on dynamic bodies only and
 * wake them. Between Awake and OnDestroy the body is registered, and only then does it pass
 * changes of kind or placement on to the world.
 */
#include "core/physics/Rigidbody.h"

#include "core/object/Scene.h"
#include "core/object/Transform.h"
#include "core/physics/PhysicsWorld.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Rigidbody)

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass);
    type.Field("drag", &Rigidbody::drag);
    type.Field("angularDrag", &Rigidbody::angularDrag);
    type.Field("useGravity", &Rigidbody::useGravity);
    // Goes through the setter, so a reflected write also reaches the world.
    type.Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic);
    type.Field("interpolation", &Rigidbody::interpolation);
    type.Operation("Sleep", &Rigidbody::Sleep);
    type.Operation("WakeUp", &Rigidbody::WakeUp);
}

namespace {
constexpr float kMinimumMass = 1e-4f;
}  // namespace

float Rigidbody::InverseMass() const {
    if (isKinematic_) return 0;
    // Zero, negative or NaN mass fails the comparison and takes the minimum, so the result never
    // exceeds about 10000.
    return 1.0f / (mass > kMinimumMass ? mass : kMinimumMass);
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (isKinematic_) return;
    velocity_ = velocity;
    WakeUp();
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    if (isKinematic_) return;
    angularVelocity_ = angularVelocity;
    WakeUp();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            // Gathered until a step uses it: force 10 on mass 2 adds 5 here, while an Impulse of
            // 10 adds 5 to the velocity at once.
            acceleration_ += force * InverseMass();
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity_ += force * InverseMass();
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
    WakeUp();
}

void Rigidbody::MovePosition(Vector3 position) {
    GetTransform().SetPosition(position);
    if (!isKinematic_) WakeUp();
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    sleeping_ = true;
    velocity_ = Vector3::Zero();
    angularVelocity_ = Vector3::Zero();
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    restTime_ = 0;
}

void Rigidbody::SetKinematic(bool kinematic) {
    // An unchanged value must stop here, as the world answers a change by waking every moving
    // collider.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (registered_) GetScene().Physics().NoteKindChanged(*this);
}

void Rigidbody::OnPhysicsStateChanged(PhysicsChange) {
    if (registered_) GetScene().Physics().NoteChanged(*this);
}

void Rigidbody::Awake() {
    Component::Awake();
    lastPosition_ = GetTransform().Position();
    GetScene().Physics().AddBody(*this);
}

void Rigidbody::OnDestroy() {
    Component::OnDestroy();
    // The world hands the body's colliders to the next body up the hierarchy, or makes them
    // static.
    GetScene().Physics().RemoveBody(*this);
}

}  // namespace sizeway
