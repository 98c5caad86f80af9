#pragma once

// Trigger pairs from step to step, and the reports of the ones that start.
//
// Invariant: after a step, the pairs overlapping in it are `carried_` (both ends resting, or a
// resting end and a static while no static changed: found in an earlier step, never searched
// again) together with `found_` (searched in this step), with no pair in both; `foundKeys_`
// holds found_'s keys. A pair is new when it overlaps in this step and not in the last: a
// carried one never is, a found one is unless the last step found it or carried it. The pairs
// of the last step that a step no longer carries are searched again in it, so their keys,
// kept in `dropped_`, are all it needs of them.
//
// Contacts are gathered in full before any is reported, so a listener may destroy, move, add or
// disable anything: reports whose colliders are gone are skipped.

#include <cstdint>
#include <vector>

#include "core/base/KeySet.h"
#include "core/object/Handle.h"
#include "core/physics/PhysicsProxy.h"

namespace sizeway {

class Collider;

class TriggerTracker {
  public:
    /// Before the search: keeps the pairs that still stand. `leftRest`: some proxy that rested
    /// does not now; `staticsKept`: no static changed since the last search; `pairsVoid`: the
    /// last step's pairs may name colliders that are gone, so none is carried.
    void Carry(bool leftRest, bool staticsKept, bool pairsVoid);
    /// The list the pair search fills with this step's overlapping pairs (empty after Carry).
    std::vector<TriggerPair>& Found() { return found_; }
    /// After the search: works out which pairs are new, in key order.
    void Gather();
    /// Calls OnTriggerEnter for every new pair, on both sides.
    void Deliver();

  private:
    struct Report {
        Handle<Collider> a;
        Handle<Collider> b;
    };

    void DropAll();
    void DropLeaving(bool staticsKept);
    void CarryFound(bool staticsKept);
    static void DeliverTo(Collider& receiver, Collider& other);

    std::vector<TriggerPair> carried_;
    std::vector<TriggerPair> found_;
    std::vector<TriggerPair> lastFound_;
    KeySet foundKeys_;
    KeySet lastKeys_;
    KeySet dropped_;
    bool carriesStatics_ = false;  // some carried pair has a static end
    std::vector<TriggerPair> newPairs_;
    std::vector<Report> reports_;
};

}  // namespace sizeway
