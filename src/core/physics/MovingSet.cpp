#include "core/physics/MovingSet.h"

#include <algorithm>
#include <cmath>

#include "core/object/GameObject.h"
#include "core/object/Transform.h"
#include "core/physics/Collider.h"
#include "core/physics/PhysicsWorld.h"
#include "core/physics/Rigidbody.h"

namespace sizeway {

std::unique_ptr<MovingProxy> MovingSet::NewProxy() {
    if (spare_.empty()) return std::make_unique<MovingProxy>();
    std::unique_ptr<MovingProxy> proxy = std::move(spare_.back());
    spare_.pop_back();
    // As new, but keeping the room its list of nearby statics had grown to.
    std::vector<uint32_t> near = std::move(proxy->nearStatics);
    *proxy = MovingProxy{};
    near.clear();
    proxy->nearStatics = std::move(near);
    return proxy;
}

void MovingSet::Add(Collider& collider, Rigidbody& body) {
    std::unique_ptr<MovingProxy> proxy = NewProxy();
    proxy->shape = collider.ComputeWorldShape();
    proxy->collider = &collider;
    proxy->body = &body;
    proxy->transform = &collider.GetTransform();
    proxy->id = collider.physicsId_;
    proxy->slot = static_cast<uint32_t>(all_.size());
    collider.movingProxy_ = proxy.get();
    awake_.push_back(proxy.get());
    all_.push_back(std::move(proxy));
}

void MovingSet::Remove(Collider& collider) {
    MovingProxy* proxy = collider.movingProxy_;
    if (!proxy) return;
    PhysicsWorld::SetQuiet(collider, false, false);
    if (collider.noted_) {
        std::erase(noted_, &collider);
        collider.noted_ = false;
    }
    if (proxy->state == MovingState::Resting) EraseResting(*proxy);
    if (proxy->state == MovingState::Awake) std::erase(awake_, proxy);
    std::erase(woken_, proxy);
    collider.movingProxy_ = nullptr;
    const uint32_t slot = proxy->slot;
    spare_.push_back(std::move(all_[slot]));
    if (slot + 1 != all_.size()) {
        all_[slot] = std::move(all_.back());
        all_[slot]->slot = slot;
    }
    all_.pop_back();
}

std::vector<Collider*> MovingSet::CollidersOf(const Rigidbody& body) const {
    std::vector<MovingProxy*> own;
    for (const auto& proxy : all_) {
        if (proxy->body == &body) own.push_back(proxy.get());
    }
    SortBySweep(own);
    std::vector<Collider*> colliders;
    for (MovingProxy* proxy : own) colliders.push_back(proxy->collider);
    return colliders;
}

void MovingSet::Note(Collider& collider) {
    // One that is not quiet is looked at in the next step anyway.
    if (collider.noted_ || !collider.quiet_) return;
    collider.noted_ = true;
    noted_.push_back(&collider);
}

void MovingSet::Wake(MovingProxy& proxy) {
    if (!proxy.woken) {
        proxy.woken = true;
        woken_.push_back(&proxy);
    }
    if (proxy.state == MovingState::Awake) return;
    if (proxy.state == MovingState::Resting) {
        EraseResting(proxy);
        leftRest_ = true;
    }
    proxy.state = MovingState::Awake;
    awake_.push_back(&proxy);
    PhysicsWorld::SetQuiet(*proxy.collider, false, false);
}

void MovingSet::WakeNoted() {
    for (MovingProxy* proxy : woken_) proxy->woken = false;
    woken_.clear();
    leftRest_ = false;
    if (wakeAll_) {
        for (const auto& proxy : all_) Wake(*proxy);
        wakeAll_ = false;
    }
    for (Collider* collider : noted_) {
        collider->noted_ = false;
        Wake(*collider->movingProxy_);
    }
    noted_.clear();
}

void MovingSet::Look(MovingProxy& proxy) {
    const Collider& collider = *proxy.collider;
    const bool active = collider.IsActiveAndEnabled();
    const uint32_t placement = active ? proxy.transform->ChangeCount() : proxy.placement;
    const uint32_t settings = collider.SettingsVersion();
    // The shape is a fixed function of the Transform and the collider's settings, each of which
    // counts its changes. A switched-off collider meets nothing, so its shape waits until it is
    // switched on.
    const bool refreshed =
        active && (!proxy.placed || placement != proxy.placement || settings != proxy.settings);
    proxy.moved = refreshed;
    if (refreshed) {
        const Vector3 lastLow = proxy.shape.bounds.min;
        collider.PlaceShape(proxy.shape);
        proxy.drift = proxy.placed ? proxy.shape.bounds.min - lastLow : Vector3::Zero();
        proxy.placement = placement;
        proxy.settings = settings;
        proxy.placed = true;
        ++shapesRefreshed_;
    }
    const bool trigger = collider.isTrigger_;
    const bool kinematic = proxy.body->IsKinematic();
    const int layer = collider.GetGameObject().Layer();
    // Unchanged in every way the pairs depend on, it meets what it met in the last step.
    const bool rests = !proxy.woken && !refreshed && active && proxy.active && kinematic &&
                       proxy.kinematic && trigger == proxy.trigger && layer == proxy.layer;
    proxy.active = active;
    proxy.trigger = trigger;
    proxy.kinematic = kinematic;
    proxy.layer = layer;
    proxy.state = !active ? MovingState::Off : rests ? MovingState::Resting : MovingState::Awake;
}

void MovingSet::Settle() {
    std::size_t kept = 0;
    for (MovingProxy* proxy : awake_) {
        if (proxy->state == MovingState::Awake) {
            awake_[kept++] = proxy;
            continue;
        }
        const bool resting = proxy->state == MovingState::Resting;
        if (resting) InsertResting(*proxy);
        // A switched-off one need not hear of moves: being switched on is heard of, and its
        // placement is read then.
        PhysicsWorld::SetQuiet(*proxy->collider, true, resting);
    }
    awake_.resize(kept);
}

void MovingSet::SortBySweep(std::vector<MovingProxy*>& proxies) {
    // Insertion sort: the order barely changes between steps, and a shape that is not a number
    // cannot lead it out of the list. The one being placed is held aside while the ones it
    // passes shift up (swapping pairs would read two entries just written one at a time).
    MovingProxy** list = proxies.data();
    for (std::size_t i = 1; i < proxies.size(); ++i) {
        MovingProxy* const placed = list[i];
        std::size_t j = i;
        for (; j > 0 && SweepsBefore(*placed, *list[j - 1]); --j) list[j] = list[j - 1];
        list[j] = placed;
    }
}

void MovingSet::Refresh() {
    WakeNoted();
    shapesRefreshed_ = 0;
    for (MovingProxy* proxy : awake_) Look(*proxy);
    Settle();
    SortBySweep(awake_);
}

void MovingSet::InsertResting(MovingProxy& proxy) {
    const auto at = std::upper_bound(
        resting_.begin(), resting_.end(), &proxy,
        [](const MovingProxy* a, const MovingProxy* b) { return SweepsBefore(*a, *b); });
    const auto index = at - resting_.begin();
    resting_.insert(at, &proxy);
    const Aabb& bounds = proxy.shape.bounds;
    restingMinZ_.insert(restingMinZ_.begin() + index, bounds.min.z);
    if (std::isnan(bounds.min.z)) ++restingNaNs_;
    restingBounds_.insert(restingBounds_.begin() + index, bounds);
    restingReach_ = std::max(restingReach_, bounds.max.z - bounds.min.z);
}

void MovingSet::EraseResting(const MovingProxy& proxy) {
    // A resting shape is not re-read, so it is where its sweep order put it; a shape placed at
    // a coordinate that is not a number has no such place, and is looked for one by one.
    auto at = std::lower_bound(
        resting_.begin(), resting_.end(), &proxy,
        [](const MovingProxy* a, const MovingProxy* b) { return SweepsBefore(*a, *b); });
    if (at == resting_.end() || *at != &proxy)
        at = std::find(resting_.begin(), resting_.end(), &proxy);
    if (at == resting_.end()) return;
    const auto index = at - resting_.begin();
    resting_.erase(at);
    if (std::isnan(restingMinZ_[static_cast<std::size_t>(index)])) --restingNaNs_;
    restingMinZ_.erase(restingMinZ_.begin() + index);
    restingBounds_.erase(restingBounds_.begin() + index);
    if (resting_.empty()) restingReach_ = 0;
}

}  // namespace sizeway
