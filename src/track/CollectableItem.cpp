/*
 * Lets an item be moved, picked up once and destroyed; collecting hides the object and tells the
 * listeners, while removing it from the scene is a separate call.
 */
#include "track/CollectableItem.h"

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(CollectableItem)

void CollectableItem::Describe(TypeBuilder<CollectableItem>& type) {
    type.Field("collectableItemType", &CollectableItem::collectableItemType);
    type.Field("destroyDelay", &CollectableItem::destroyDelay);
    type.Field("onCollected", &CollectableItem::onCollected);
    type.Operation("Collect", &CollectableItem::Collect);
    type.Operation("DestroyObject", &CollectableItem::DestroyObject);
}

Vector3 CollectableItem::GetWorldPos() const {
    return GetTransform().Position();
}

void CollectableItem::SetPos(Vector3 pos) {
    // This position is relative to the parent, unlike the one GetWorldPos returns, so the two
    // differ under a parent away from the origin.
    GetTransform().SetLocalPosition(pos);
}

void CollectableItem::SetParent(Transform* newParent) {
    GetTransform().SetParent(newParent, true);
}

void CollectableItem::Collect() {
    if (_isCollected) return;
    // Set before the raise, so a listener that calls Collect again returns at once.
    _isCollected = true;
    GetGameObject().SetActive(false);
    onCollected.Raise();
}

void CollectableItem::DestroyObject() {
    GetScene().Destroy(GetGameObject());
}

}  // namespace sizeway
