#include "core/physics/TriggerTracker.h"

#include <algorithm>

#include "core/object/GameObject.h"
#include "core/physics/Collider.h"
#include "core/physics/Rigidbody.h"

namespace sizeway {

namespace {
bool Rests(const MovingProxy* proxy) {
    return proxy->state == MovingState::Resting && !proxy->woken;
}

/// Whether a pair of the last step still stands: its moving ends rest, and a static end has
/// not changed.
bool Stands(const TriggerPair& pair, bool staticsKept) {
    if (!Rests(pair.movingA)) return false;
    return pair.movingB ? Rests(pair.movingB) : staticsKept;
}
}  // namespace

void TriggerTracker::DropAll() {
    // Only the keys: the colliders the pairs name may be gone.
    for (const TriggerPair& pair : carried_) dropped_.Insert(pair.key);
    carried_.clear();
    carriesStatics_ = false;
}

void TriggerTracker::DropLeaving(bool staticsKept) {
    std::size_t kept = 0;
    bool statics = false;
    for (const TriggerPair& pair : carried_) {
        if (!Stands(pair, staticsKept)) {
            dropped_.Insert(pair.key);
            continue;
        }
        statics = statics || !pair.movingB;
        carried_[kept++] = pair;
    }
    carried_.resize(kept);
    carriesStatics_ = statics;
}

void TriggerTracker::CarryFound(bool staticsKept) {
    for (const TriggerPair& pair : lastFound_) {
        if (!Stands(pair, staticsKept)) continue;
        carriesStatics_ = carriesStatics_ || !pair.movingB;
        carried_.push_back(pair);
    }
}

void TriggerTracker::Carry(bool leftRest, bool staticsKept, bool pairsVoid) {
    // Most steps drop nothing: an empty set is left as it is.
    if (dropped_.Size() > 0) dropped_.Reset(0);
    found_.clear();
    if (pairsVoid) {
        DropAll();
        return;
    }
    // The carried pairs are looked at only when something they depend on changed, so a wall
    // of resting bricks costs nothing per step.
    if (leftRest || (!staticsKept && carriesStatics_)) DropLeaving(staticsKept);
    CarryFound(staticsKept);
}

void TriggerTracker::Gather() {
    // A pair found twice, which the search does not do, counts once.
    foundKeys_.Reset(found_.size());
    newPairs_.clear();
    std::size_t count = 0;
    for (const TriggerPair& pair : found_) {
        if (!foundKeys_.Insert(pair.key)) continue;
        if (!lastKeys_.Contains(pair.key) &&
            (dropped_.Size() == 0 || !dropped_.Contains(pair.key))) {
            newPairs_.push_back(pair);
        }
        found_[count++] = pair;
    }
    found_.resize(count);
    std::sort(newPairs_.begin(), newPairs_.end(),
              [](const TriggerPair& a, const TriggerPair& b) { return a.key < b.key; });
    reports_.clear();
    for (const TriggerPair& pair : newPairs_) {
        reports_.push_back({Handle<Collider>(pair.a), Handle<Collider>(pair.b)});
    }
    lastFound_.swap(found_);
    std::swap(lastKeys_, foundKeys_);
}

void TriggerTracker::DeliverTo(Collider& receiver, Collider& other) {
    GameObject& object = receiver.GetGameObject();
    // By index: a listener may add components.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        object.Components()[i]->OnTriggerEnter(other);
    }
    Rigidbody* body = receiver.AttachedRigidbody();
    if (!body || &body->GetGameObject() == &object) return;
    GameObject& bodyObject = body->GetGameObject();
    for (std::size_t i = 0; i < bodyObject.Components().size(); ++i) {
        bodyObject.Components()[i]->OnTriggerEnter(other);
    }
}

void TriggerTracker::Deliver() {
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        // Handles: skip colliders that are gone.
        if (!reports_[i].a || !reports_[i].b) continue;
        DeliverTo(*reports_[i].a, *reports_[i].b);
        if (!reports_[i].a || !reports_[i].b) continue;
        DeliverTo(*reports_[i].b, *reports_[i].a);
    }
}

}  // namespace sizeway
