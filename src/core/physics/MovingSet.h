#pragma once

// The colliders that move with a body, split by what a step must do with them.
//
// Invariant: every proxy is in exactly one state (MovingState). The awake ones are in
// `awake_`, sorted in sweep order (SweepsBefore) after each Refresh; the resting ones are in
// `resting_`, sorted in sweep order at all times, with `restingMinZ_` and `restingBounds_`
// packed beside it entry for entry, and none longer along z than `restingReach_`; off ones are
// in neither. A resting or off proxy is quiet: no step reads its collider, Transform or body
// until the world hears of a change to one of them (Note), which wakes it for the next step.
// So a step costs what is awake, whatever rests.
//
// A woken proxy cannot rest in the step that woke it: its pairs are searched afresh once.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/physics/PhysicsProxy.h"

namespace sizeway {

class Collider;
class Rigidbody;

class MovingSet {
  public:
    /// Registers `collider`, moving with `body`; awake from the next step.
    void Add(Collider& collider, Rigidbody& body);
    /// Takes `collider` out; the proxy it had is gone.
    void Remove(Collider& collider);
    /// `collider` (registered here) may have changed: a quiet one wakes at the next step.
    void Note(Collider& collider);
    /// Wakes every proxy at the next step, awake ones included, so that none rests on pairs
    /// of the last step (a body changed kind, or those pairs no longer stand).
    void WakeAll() { wakeAll_ = true; }

    /// The shape pass: wakes what was heard of, re-reads the awake shapes that changed, and
    /// moves the unchanged kinematic ones to rest and the switched-off ones out.
    void Refresh();

    /// Awake proxies in sweep order, as of the last Refresh.
    const std::vector<MovingProxy*>& Awake() const { return awake_; }
    /// Resting proxies in sweep order, with their lowest z and bounds packed.
    const std::vector<MovingProxy*>& Resting() const { return resting_; }
    const std::vector<float>& RestingMinZ() const { return restingMinZ_; }
    const std::vector<Aabb>& RestingBounds() const { return restingBounds_; }
    /// No resting proxy reaches further than this along z.
    float RestingReach() const { return restingReach_; }
    /// Whether RestingMinZ is sorted, which it is unless some resting shape is not a number.
    bool RestingSorted() const { return restingNaNs_ == 0; }
    /// Whether some proxy that rested in the last step does not now.
    bool LeftRest() const { return leftRest_; }

    /// The colliders moving with `body`, in sweep order as of their last shapes.
    std::vector<Collider*> CollidersOf(const Rigidbody& body) const;

    std::size_t Count() const { return all_.size(); }
    /// Shapes the last Refresh re-read.
    std::size_t ShapesRefreshed() const { return shapesRefreshed_; }

  private:
    /// A proxy as new: one a removed collider left if there is one, so that its storage is
    /// reused rather than grown again, allocation by allocation, in the frames that follow.
    std::unique_ptr<MovingProxy> NewProxy();
    /// Marks `proxy` woken for this step and makes it awake if it was not.
    void Wake(MovingProxy& proxy);
    void WakeNoted();
    /// Reads what the pair search needs of one awake proxy and decides its state.
    void Look(MovingProxy& proxy);
    void Settle();
    static void SortBySweep(std::vector<MovingProxy*>& proxies);
    void InsertResting(MovingProxy& proxy);
    void EraseResting(const MovingProxy& proxy);

    std::vector<std::unique_ptr<MovingProxy>> all_;    // any order; proxy.slot is its index
    std::vector<std::unique_ptr<MovingProxy>> spare_;  // removed ones, kept for reuse
    std::vector<MovingProxy*> awake_;
    std::vector<MovingProxy*> resting_;
    std::vector<float> restingMinZ_;
    std::vector<Aabb> restingBounds_;
    float restingReach_ = 0;
    std::size_t restingNaNs_ = 0;      // resting shapes whose lowest z is not a number
    std::vector<Collider*> noted_;     // quiet ones heard of since the last step
    std::vector<MovingProxy*> woken_;  // woken in this step, to clear their marks
    bool wakeAll_ = false;
    bool leftRest_ = false;
    std::size_t shapesRefreshed_ = 0;
};

}  // namespace sizeway
