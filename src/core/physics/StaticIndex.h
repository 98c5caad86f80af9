#pragma once

// The static colliders (the track), placed once and searched by position.
//
// Invariant: `statics_` is sorted by the lowest z of its bounds, and the packed copies
// (`minZ_`, `bounds_`, `dead_`) mirror it entry for entry whenever version_ equals
// packedVersion_. Every static shorter than kLongLength along z is there, none reaches
// further than `reach_` along z, so the statics meeting a box are found by halving from its
// lowest z minus `reach_`. Longer ones (ground planes, walls) sit in `long_` and meet every
// search. `version_` grows whenever an entry is added, removed or moved, `stateVersion_`
// whenever a registered static's activity, kind or layer may have changed.
//
// A static is placed at the first step after it registered or was synced, so an object may be
// made and then moved within one frame; removals are marked and compacted at the next step.

#include <cstdint>
#include <vector>

#include "core/physics/PhysicsProxy.h"

namespace sizeway {

class Collider;

class StaticIndex {
  public:
    /// Statics reaching further than this along z meet every search.
    static constexpr float kLongLength = 64;

    /// Registers `collider`; it is placed at the next Apply.
    void Add(Collider& collider);
    /// Takes `collider` out (placed or still waiting).
    void Remove(Collider& collider);
    /// Places `collider` again at the next Apply, where it then stands.
    void Sync(Collider& collider);
    /// Compacts removals and places what waits; called at the start of a step.
    void Apply();
    /// Notes that a static's activity, enabled flag, kind or layer may have changed.
    void NoteStateChanged() { ++stateVersion_; }

    /// Registered statics, placed or waiting.
    std::size_t Count() const;
    uint64_t Version() const { return version_; }
    uint64_t StateVersion() const { return stateVersion_; }

    /// The indices of the placed statics whose bounds may meet `bounds`, `proxy`'s own, in
    /// index order; kept in `proxy` while it stays within room that a moving shape gets.
    const std::vector<uint32_t>& Near(MovingProxy& proxy, const Aabb& bounds);
    const Aabb& BoundsAt(uint32_t index) const { return bounds_[index]; }
    StaticProxy& At(uint32_t index) { return statics_[index]; }
    std::vector<StaticProxy>& Long() { return long_; }
    /// Reads `proxy`'s collider's activity, kind and layer again if some static changed.
    void ReadState(StaticProxy& proxy) const;

  private:
    void Place(Collider& collider);
    void Pack();
    void Search(MovingProxy& proxy, const Aabb& room);

    std::vector<StaticProxy> statics_;  // sorted by bounds.min.z; dead entries until compacted
    std::vector<StaticProxy> long_;
    std::vector<float> minZ_;
    std::vector<Aabb> bounds_;
    std::vector<uint8_t> dead_;
    std::vector<Collider*> pending_;
    std::size_t deadCount_ = 0;
    float reach_ = 0;
    uint64_t version_ = 1;
    uint64_t packedVersion_ = 0;
    bool sorted_ = true;  // minZ_ is sorted and holds no value that is not a number
    uint64_t stateVersion_ = 0;
};

}  // namespace sizeway
