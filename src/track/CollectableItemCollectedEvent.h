#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

class CollectableItem;

/// Carries the item a runner picked up.
using CollectableItemCollectedEvent = EventChannel<CollectableItem*>;

}  // namespace sizeway
