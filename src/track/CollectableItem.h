#pragma once

// A coin or a key on the road. A runner picks it up by touching its trigger; the item is then
// hidden and stays in the scene until its section (or, on the endless road, its road part's
// Clear) destroys it.

#include "core/EventChannel.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/ReflectionFwd.h"
#include "track/CollectableItemType.h"

namespace sizeway {

class CollectableItem : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(CollectableItem, Component)

    /// Coin or key.
    CollectableItemType collectableItemType = CollectableItemType::Coin;
    /// Designer value carried for the scene; no operation reads it.
    float destroyDelay = 0.5f;
    /// Raised when a runner picks the item up (after it is hidden); the scene binds its sound.
    EventChannel<> onCollected;

    /// World position of the item.
    Vector3 GetWorldPos() const;
    /// Sets the item's local position.
    void SetPos(Vector3 pos);
    /// Moves the item under `newParent` (nullptr: the scene root), keeping its world position.
    void SetParent(Transform* newParent);
    /// Hides the item's object, then raises onCollected; the item stays in the scene.
    void Collect();
    /// Destroys the item's object at the end of the frame.
    void DestroyObject();

    static void Describe(TypeBuilder<CollectableItem>& type);
};

}  // namespace sizeway
