#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

class CollectableItem;

/// Carries the item a runner's trigger volume touched.
using CollectableItemTriggerEnterEvent = EventChannel<CollectableItem*>;

}  // namespace sizeway
