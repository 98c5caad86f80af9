/*
 * Ties a collider to its scene's PhysicsWorld, adding it on Awake and removing it on OnDestroy.
 */
#include "core/Collider.h"

#include "core/PhysicsWorld.h"
#include "core/Reflection.h"
#include "core/Scene.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Collider)

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger);
    type.Field("center", &Collider::center);
}

void Collider::SyncTransform() {
    // physicsId_ starts at 0, so a call before the collider is registered does nothing.
    if (physicsId_ != 0) GetScene().Physics().SyncCollider(*this);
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
