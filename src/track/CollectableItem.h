#pragma once

// A coin or key on the track. Stand-in: the item's own behaviour comes with the track
// subsystem.

#include "core/Reflection.h"

namespace sizeway {

class CollectableItem : public Component {
  public:
    SIZEWAY_COMPONENT(CollectableItem, Component)
};

}  // namespace sizeway
