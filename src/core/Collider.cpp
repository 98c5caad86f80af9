#include "core/Collider.h"

#include "core/PhysicsWorld.h"
#include "core/Scene.h"

namespace sizeway {

void Collider::SyncTransform() {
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
