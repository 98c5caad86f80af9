#include "track/CollectableItem.h"

#include "core/Scene.h"

namespace sizeway {

Vector3 CollectableItem::GetWorldPos() const {
    return GetTransform().Position();
}

void CollectableItem::SetPos(Vector3 pos) {
    GetTransform().SetLocalPosition(pos);
}

void CollectableItem::SetParent(Transform* newParent) {
    GetTransform().SetParent(newParent, true);
}

void CollectableItem::Collect() {
    GetGameObject().SetActive(false);
    onCollected.Raise();
}

void CollectableItem::DestroyObject() {
    GetScene().Destroy(GetGameObject());
}

}  // namespace sizeway
