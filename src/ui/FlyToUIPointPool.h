#pragma once

// Flight effects kept for another flight. A landed effect is hidden and waits; the next flight
// takes it, put back as a fresh copy of its template would be (placement, rectangle, active
// flag, last among its siblings), instead of copying the template again. So a coin picked up
// makes no scene object once an effect is waiting, and the HUD's listeners see the same
// flights, landings and drawing order as with a copy per coin.

#include <vector>

#include "core/object/Handle.h"

namespace sizeway {

class FlyToUIPoint;

class FlyToUIPointPool {
  public:
    /// What Take handed out.
    struct Taken {
        FlyToUIPoint* effect = nullptr;
        /// A new copy of the template (its listeners are not set yet), not a waiting effect.
        bool made = false;
    };

    /// An effect ready to fly, under the template's parent: a waiting one, reset to the
    /// template's state, or a new copy of `templ`. Effects made from another template than the
    /// last one are destroyed instead of reused. Null only when the copy has no FlyToUIPoint.
    Taken Take(FlyToUIPoint& templ);
    /// Hides a landed effect and keeps it for the next Take (once, however often it is given).
    void Put(FlyToUIPoint& effect);

  private:
    Handle<FlyToUIPoint> template_;
    std::vector<Handle<FlyToUIPoint>> waiting_;
};

}  // namespace sizeway
