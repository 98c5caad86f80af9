#pragma once

// A coin or a key on the road. A runner picks it up by touching its trigger; the item is then
// hidden and stays in the scene until its section (or, on the endless road, its road part's
// Clear) destroys it.
//
// An item is picked up once: both the runner and the HUD collect the same item, and the scene
// binds the pickup sound to onCollected, so only the first Collect hides it and raises.

#include "core/base/Math.h"
#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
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
    /// Set by the first Collect; never cleared.
    bool _isCollected = false;

    /// World position of the item.
    Vector3 GetWorldPos() const;
    /// Sets the item's local position.
    void SetPos(Vector3 pos);
    /// Moves the item under `newParent` (nullptr: the scene root), keeping its world position.
    void SetParent(Transform* newParent);
    /// The first call hides the item's object, then raises onCollected; later calls do nothing.
    /// The item stays in the scene.
    void Collect();
    /// True once the item has been collected.
    bool IsCollected() const { return _isCollected; }
    /// Destroys the item's object at the end of the frame.
    void DestroyObject();

    static void Describe(TypeBuilder<CollectableItem>& type);
};

}  // namespace sizeway
