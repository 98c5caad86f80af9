#pragma once

// A runner's road laid from the level's sections. Stand-in: holds only what race progress reads;
// the road's own behaviour comes with the track subsystem.

#include "core/Reflection.h"

namespace sizeway {

class ComplexRoadMaster : public Component {
  public:
    SIZEWAY_COMPONENT(ComplexRoadMaster, Component)

    /// The share of the road still ahead of track position `offsetZ` (1 at the start, 0 at the
    /// finish, not clamped).
    virtual float GetPosOnRoad(float offsetZ) {
        (void)offsetZ;
        return 0;
    }
};

}  // namespace sizeway
