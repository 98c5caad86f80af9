#pragma once

// The pair search of one step: which awake colliders overlap each other, the resting ones and
// the statics, sorted into trigger pairs and solid contacts.
//
// Invariant: every pair with an awake end is tested once, oriented in sweep order (a moving
// pair names the collider that comes first in the sweep as `a`; a pair with a static names the
// moving one). Pairs of two resting colliders are never tested: they meet as they did when
// they came to rest. Resting colliders meet the statics again only after some static changed.
// Solid contacts reach the solver in the order a sweep over every moving collider in sweep
// order would make them (each one's moving partners in sweep order, then its statics in index
// order, then the long statics), since waking and solving depend on that order.

#include <cstdint>
#include <vector>

#include "core/physics/PhysicsProxy.h"

namespace sizeway {

class ContactSolver;
class MovingSet;
class PhysicsLayers;
class StaticIndex;

class PairSearch {
  public:
    /// Tests the awake colliders of `moving` (and, unless `staticsKept`, the resting ones
    /// against the statics), adding trigger pairs to `found` and solid contacts to `solver`.
    void Run(const MovingSet& moving, StaticIndex& statics, const PhysicsLayers& layers,
             bool staticsKept, std::vector<TriggerPair>& found, ContactSolver& solver);

  private:
    // A pair that may make a solid contact, kept until the search ends so that contacts are
    // made in sweep order.
    struct Solid {
        MovingProxy* a;
        MovingProxy* b;           // nullptr for a static
        const WorldShape* shape;  // b's, or the static's
        uint8_t kind;             // 0: moving partner, 1: near static, 2: long static
        uint32_t index;           // the static's index in its list
    };
    static bool SolidBefore(const Solid& x, const Solid& y);

    void SweepAwake();
    void AcrossResting();
    void TestStatics(MovingProxy& a);
    void TestMoving(MovingProxy& a, MovingProxy& b);
    /// `a` and `fixed`, whose bounds overlap, as a trigger pair or a solid contact.
    void MeetStatic(MovingProxy& a, StaticProxy& fixed, uint8_t kind, uint32_t index);
    void MakeContacts(ContactSolver& solver);

    const MovingSet* moving_ = nullptr;
    StaticIndex* statics_ = nullptr;
    const PhysicsLayers* layers_ = nullptr;
    std::vector<TriggerPair>* found_ = nullptr;
    std::vector<Solid> solids_;
    std::vector<Aabb> awakeBounds_;  // the awake shapes' bounds, packed in sweep order
    std::vector<uint32_t> hits_;     // the partners one collider's bounds meet, in order
};

}  // namespace sizeway
