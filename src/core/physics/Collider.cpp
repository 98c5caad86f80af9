/*
 * Ties a collider's life to the scene's physics world: it registers in Awake, leaves in OnDestroy
 * and in between reports changed settings, placement or state. While `physicsId_` is zero, none of
 * those reports is sent.
 */
#include "core/physics/Collider.h"

#include "core/object/Scene.h"
#include "core/physics/PhysicsWorld.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Collider)

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger);
    type.Property("center", &Collider::Center, &Collider::SetCenter);
}

void Collider::SyncTransform() {
    if (physicsId_ != 0) GetScene().Physics().SyncCollider(*this);
}

void Collider::NoteSettingChanged() {
    // Counted even when the id is zero, so a shape read before the change can still be recognised
    // as outdated.
    ++settingsVersion_;
    if (physicsId_ != 0) GetScene().Physics().NoteChanged(*this);
}

void Collider::OnPhysicsStateChanged(PhysicsChange change) {
    if (physicsId_ == 0) return;
    // A static collider's placement is read once (see SyncTransform).
    if (change == PhysicsChange::Placement && staticProxy_) return;
    GetScene().Physics().NoteChanged(*this);
}

void Collider::Awake() {
    Component::Awake();
    GetScene().Physics().AddCollider(*this);
}

void Collider::OnDestroy() {
    Component::OnDestroy();
    GetScene().Physics().RemoveCollider(*this);
}

}  // namespace sizeway
