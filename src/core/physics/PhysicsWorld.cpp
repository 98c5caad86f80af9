#include "core/physics/PhysicsWorld.h"

#include <algorithm>

#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/physics/Collider.h"
#include "core/physics/Rigidbody.h"

namespace sizeway {

namespace {
// Solver constants: stability over precision.
constexpr int kVelocityIterations = 10;
constexpr int kPositionIterations = 4;
constexpr float kPenetrationSlop = 0.01f;  // overlap left alone, so resting contacts persist
constexpr float kCorrectionShare = 0.6f;   // share of the remaining overlap removed per round
constexpr float kSleepSpeed = 0.08f;       // units per second
constexpr float kSleepSpin = 0.1f;         // radians per second
constexpr float kSleepDelay = 0.5f;        // seconds at rest before a body sleeps
constexpr float kWakeSpeed = 0.01f;        // a kinematic body moving faster wakes what it touches
// Room around a moving shape within which the statics found by its last search still stand for
// a new one: a runner crosses it in a few steps, a resting body never.
constexpr float kNearMargin = 1.0f;

const std::string kNoName;

float MinZ(const WorldShape& shape) {
    return shape.bounds.min.z;
}

bool BelowZ(const auto& proxy, float z) {
    return MinZ(proxy.shape) < z;
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}
}  // namespace

PhysicsWorld::MovingProxy::MovingProxy(const Proxy& proxy)
    : Proxy(proxy), transform(&proxy.collider->GetTransform()) {}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
}

// ---------------------------------------------------------------------------------------------
// Settings

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    uint32_t bitA = 1u << a, bitB = 1u << b;
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    ignored_[ua] = ignore ? ignored_[ua] | bitB : ignored_[ua] & ~bitB;
    ignored_[ub] = ignore ? ignored_[ub] | bitA : ignored_[ub] & ~bitA;
    restingPairsValid_ = false;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (ignored_[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (layerNames_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& PhysicsWorld::LayerToName(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return kNoName;
    return layerNames_[static_cast<std::size_t>(layer)];
}

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    layerNames_[static_cast<std::size_t>(layer)] = std::move(name);
}

// ---------------------------------------------------------------------------------------------
// Registration

Rigidbody* PhysicsWorld::FindBody(const Collider& collider, const Rigidbody* exclude) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body != exclude) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::AttachCollider(Collider& collider, Rigidbody* body) {
    collider.body_ = body;
    collider.staticProxy_ = body == nullptr;
    if (body) {
        moving_.emplace_back(
            Proxy{collider.ComputeWorldShape(), &collider, body, collider.physicsId_, false});
        packedValid_ = false;
        return;
    }
    pendingStatics_.push_back(&collider);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.physicsId_ != 0) return;
    collider.physicsId_ = nextId_++;
    collider.GetGameObject().AddPhysicsPart(collider);
    AttachCollider(collider, FindBody(collider, nullptr));
}

void PhysicsWorld::NoteChanged(Collider& collider) {
    if (collider.physicsId_ == 0) return;
    if (collider.staticProxy_) {
        // Pairs with statics are carried only while no static changed (see Quiet colliders).
        ++staticStateVersion_;
        return;
    }
    // One that is not quiet is looked at in the next step anyway.
    if (collider.noted_ || !collider.quiet_) return;
    collider.noted_ = true;
    notedColliders_.push_back(&collider);
}

void PhysicsWorld::NoteChanged(Rigidbody& body) {
    // One that is not quiet is integrated in the next step anyway.
    if (!body.registered_ || body.noted_ || !body.quiet_) return;
    body.noted_ = true;
    notedBodies_.push_back(&body);
}

void PhysicsWorld::NoteKindChanged(Rigidbody& body) {
    NoteChanged(body);
    // Rare: every collider is looked at again rather than finding the body's own.
    revisitAll_ = true;
}

void PhysicsWorld::MarkStaticDead(Collider& collider) {
    auto pending = std::find(pendingStatics_.begin(), pendingStatics_.end(), &collider);
    if (pending != pendingStatics_.end()) {
        pendingStatics_.erase(pending);
        return;
    }
    if (collider.longProxy_) {
        std::erase_if(longStatics_, [&](const Proxy& p) { return p.collider == &collider; });
        ++staticsVersion_;  // pairs carried from the last step may name it
        return;
    }
    auto it =
        std::lower_bound(statics_.begin(), statics_.end(), collider.proxyMinZ_, BelowZ<Proxy>);
    for (; it != statics_.end() && MinZ(it->shape) == collider.proxyMinZ_; ++it) {
        if (it->collider != &collider || it->dead) continue;
        it->dead = true;
        ++staticsVersion_;
        ++deadStatics_;
        return;
    }
}

template <class Part>
void PhysicsWorld::SetQuiet(Part& part, bool quiet, bool hearMoves) {
    part.quiet_ = quiet;
    const bool listening = quiet && hearMoves;
    if (part.hearsMoves_ == listening) return;
    part.hearsMoves_ = listening;
    part.GetTransform().quietPhysicsParts_ += listening ? 1 : -1;
}

void PhysicsWorld::EraseMoving(Collider& collider) {
    SetQuiet(collider, false, false);
    std::erase_if(moving_, [&](const MovingProxy& p) { return p.collider == &collider; });
    packedValid_ = false;
    // The last step's pairs may name it: they no longer stand for anything.
    restingPairsValid_ = false;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.physicsId_ == 0) return;
    if (collider.noted_) {
        std::erase(notedColliders_, &collider);
        collider.noted_ = false;
    }
    if (collider.staticProxy_) {
        MarkStaticDead(collider);
    } else {
        EraseMoving(collider);
    }
    collider.GetGameObject().RemovePhysicsPart(collider);
    collider.physicsId_ = 0;
    collider.body_ = nullptr;
}

void PhysicsWorld::SyncCollider(Collider& collider) {
    if (collider.physicsId_ == 0 || !collider.staticProxy_) return;
    if (std::find(pendingStatics_.begin(), pendingStatics_.end(), &collider) !=
        pendingStatics_.end()) {
        return;
    }
    MarkStaticDead(collider);
    pendingStatics_.push_back(&collider);
}

void PhysicsWorld::SyncTransforms(GameObject& root) {
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true)) {
        SyncCollider(*collider);
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.registered_) return;
    body.registered_ = true;
    body.order_ = nextBodyOrder_++;
    SetQuiet(body, false, false);
    body.GetGameObject().AddPhysicsPart(body);
    bodies_.push_back(&body);
    visitedBodies_.push_back(&body);
    // Colliders below the body that registered before it now move with it.
    for (Collider* collider : body.GetGameObject().GetComponentsInChildren<Collider>(true)) {
        if (collider->physicsId_ == 0) continue;
        Rigidbody* owner = FindBody(*collider, nullptr);
        if (owner == collider->body_) continue;
        if (collider->staticProxy_) {
            MarkStaticDead(*collider);
        } else {
            EraseMoving(*collider);
        }
        AttachCollider(*collider, owner);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body.registered_) return;
    body.registered_ = false;
    SetQuiet(body, false, false);
    body.GetGameObject().RemovePhysicsPart(body);
    std::erase(bodies_, &body);
    std::erase(visitedBodies_, &body);
    if (body.noted_) {
        std::erase(notedBodies_, &body);
        body.noted_ = false;
    }
    std::vector<Collider*> orphans;
    for (const Proxy& proxy : moving_) {
        if (proxy.body == &body) orphans.push_back(proxy.collider);
    }
    for (Collider* collider : orphans) {
        EraseMoving(*collider);
        AttachCollider(*collider, FindBody(*collider, &body));
    }
}

std::size_t PhysicsWorld::ColliderCount() const {
    return moving_.size() + statics_.size() - deadStatics_ + longStatics_.size() +
           pendingStatics_.size();
}

// ---------------------------------------------------------------------------------------------
// Step

void PhysicsWorld::Step(float step) {
    if (step <= 0) return;
    stepSeconds_ = step;
    ApplyRegistrations();
    IntegrateBodies(step);
    RefreshMovingShapes();
    FindPairs();
    SolveContacts();
    UpdateSleep(step);
    GatherReports();
    DeliverReports();
}

void PhysicsWorld::PlaceStatic(Proxy proxy) {
    Collider& collider = *proxy.collider;
    collider.proxyMinZ_ = MinZ(proxy.shape);
    float length = proxy.shape.bounds.max.z - proxy.shape.bounds.min.z;
    collider.longProxy_ = length > kLongStaticLength;
    if (collider.longProxy_) {
        longStatics_.push_back(proxy);
        return;
    }
    staticReach_ = std::max(staticReach_, length);
    statics_.push_back(proxy);
}

void PhysicsWorld::ApplyRegistrations() {
    if (deadStatics_ > 0) {
        std::erase_if(statics_, [](const Proxy& p) { return p.dead; });
        deadStatics_ = 0;
        ++staticsVersion_;
    }
    if (pendingStatics_.empty()) return;
    ++staticsVersion_;
    const auto sortedEnd = static_cast<std::ptrdiff_t>(statics_.size());
    for (Collider* collider : pendingStatics_) {
        PlaceStatic(
            {collider->ComputeWorldShape(), collider, nullptr, collider->physicsId_, false});
    }
    pendingStatics_.clear();
    auto byZ = [](const Proxy& a, const Proxy& b) { return MinZ(a.shape) < MinZ(b.shape); };
    std::sort(statics_.begin() + sortedEnd, statics_.end(), byZ);
    std::inplace_merge(statics_.begin(), statics_.begin() + sortedEnd, statics_.end(), byZ);
}

void PhysicsWorld::WakeNotedBodies() {
    if (revisitAll_) {
        visitedBodies_ = bodies_;
        for (Rigidbody* body : bodies_) SetQuiet(*body, false, false);
    }
    for (Rigidbody* body : notedBodies_) {
        body->noted_ = false;
        if (!body->quiet_) continue;
        SetQuiet(*body, false, false);
        // In registration order, the order every body is integrated in.
        auto at =
            std::lower_bound(visitedBodies_.begin(), visitedBodies_.end(), body->order_,
                             [](const Rigidbody* b, uint64_t order) { return b->order_ < order; });
        visitedBodies_.insert(at, body);
    }
    notedBodies_.clear();
}

void PhysicsWorld::IntegrateBodies(float step) {
    WakeNotedBodies();
    bool quieted = false;
    for (Rigidbody* body : visitedBodies_) {
        body->contacts_ = 0;
        if (!body->GetGameObject().ActiveInHierarchy()) {
            // Moves do not matter until it is active again, which it hears of.
            SetQuiet(*body, true, false);
            quieted = true;
            continue;
        }
        Transform& transform = body->GetTransform();
        Vector3 position = transform.Position();
        if (body->isKinematic_ || body->sleeping_) {
            // A kinematic body left where it was has no speed, and keeps none until it is
            // moved or changed, which the world hears of.
            const bool still = body->isKinematic_ && math::SameBits(position, body->lastPosition_);
            body->velocity_ =
                body->isKinematic_ ? (position - body->lastPosition_) / step : Vector3::Zero();
            body->lastPosition_ = position;
            body->acceleration_ = Vector3::Zero();
            if (still) {
                // Its placement read in full, so that the next change to it is heard of (a
                // Transform tells only of the first change after a full read).
                (void)transform.ChangeCount();
                SetQuiet(*body, true, true);
                quieted = true;
            }
            continue;
        }
        Vector3 acceleration = body->acceleration_ + (body->useGravity ? gravity_ : Vector3{});
        body->acceleration_ = Vector3::Zero();
        body->velocity_ = (body->velocity_ + acceleration * step) / (1 + body->drag * step);
        position += body->velocity_ * step;
        transform.SetPosition(position);
        body->lastPosition_ = position;

        Vector3 spin = body->angularVelocity_ / (1 + body->angularDrag * step);
        body->angularVelocity_ = spin;
        float speed = spin.Length();
        if (speed < 1e-6f) continue;
        Quaternion turn = Quaternion::AngleAxis(speed * step * math::kRadToDeg, spin);
        transform.SetRotation((turn * transform.Rotation()).Normalized());
    }
    if (quieted) std::erase_if(visitedBodies_, [](const Rigidbody* b) { return b->quiet_; });
}

void PhysicsWorld::SwapMoving(std::size_t a, std::size_t b) {
    std::swap(moving_[a], moving_[b]);
    std::swap(movingBounds_[a], movingBounds_[b]);
    std::swap(movingActive_[a], movingActive_[b]);
    std::swap(movingResting_[a], movingResting_[b]);
    std::swap(movingQuiet_[a], movingQuiet_[b]);
    moving_[a].collider->movingIndex_ = static_cast<uint32_t>(a);
    moving_[b].collider->movingIndex_ = static_cast<uint32_t>(b);
}

bool PhysicsWorld::Before(std::size_t a, std::size_t b) const {
    const float za = movingBounds_[a].min.z, zb = movingBounds_[b].min.z;
    return za < zb || (za == zb && moving_[a].id < moving_[b].id);
}

void PhysicsWorld::RefreshMovingShapes() {
    shapesRefreshed_ = 0;
    const std::size_t count = moving_.size();
    if (!packedValid_ || revisitAll_ || !restingPairsValid_) {
        // Everything is looked at: the list changed, a body changed kind, or the last step's
        // pairs no longer stand for this one's.
        movingBounds_.resize(count);
        movingActive_.resize(count);
        movingResting_.resize(count);
        movingQuiet_.assign(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            moving_[i].collider->movingIndex_ = static_cast<uint32_t>(i);
            SetQuiet(*moving_[i].collider, false, false);
        }
        packedValid_ = true;
    } else {
        for (Collider* collider : notedColliders_) {
            movingQuiet_[collider->movingIndex_] = 0;
            SetQuiet(*collider, false, false);
        }
    }
    for (Collider* collider : notedColliders_) collider->noted_ = false;
    notedColliders_.clear();
    revisitAll_ = false;
    // One pass over everything the pair search needs to know of each collider that is not
    // quiet, so that its objects are visited once a step.
    for (std::size_t i = 0; i < count; ++i) {
        if (movingQuiet_[i]) continue;
        MovingProxy& proxy = moving_[i];
        const Collider& collider = *proxy.collider;
        const bool active = collider.IsActiveAndEnabled();
        const uint32_t placement = active ? proxy.transform->ChangeCount() : proxy.placement;
        const uint32_t settings = collider.SettingsVersion();
        // The shape is a fixed function of the Transform and the collider's settings, each of
        // which counts its changes. A switched-off collider meets nothing, so its shape waits
        // until it is switched on.
        const bool refreshed =
            active && (!proxy.placed || placement != proxy.placement || settings != proxy.settings);
        proxy.moved = refreshed;
        if (refreshed) {
            proxy.shape = collider.ComputeWorldShape();
            proxy.placement = placement;
            proxy.settings = settings;
            proxy.placed = true;
            ++shapesRefreshed_;
        }
        const bool trigger = collider.isTrigger_;
        const bool kinematic = proxy.body->isKinematic_;
        const int layer = collider.GetGameObject().Layer();
        proxy.resting = restingPairsValid_ && !refreshed && active && proxy.active && kinematic &&
                        proxy.kinematic && trigger == proxy.trigger && layer == proxy.layer;
        proxy.active = active;
        proxy.trigger = trigger;
        proxy.kinematic = kinematic;
        proxy.layer = layer;
        proxy.collider->pairsResting_ = proxy.resting;
        movingBounds_[i] = proxy.shape.bounds;
        movingActive_[i] = active ? 1 : 0;
        movingResting_[i] = proxy.resting ? 1 : 0;
        // Resting or switched off, it stays as it is until the world hears of a change.
        const bool quiet = proxy.resting || !active;
        movingQuiet_[i] = quiet ? 1 : 0;
        // A switched-off one need not hear of moves: being switched on is heard of, and its
        // placement is read then.
        SetQuiet(*proxy.collider, quiet, active);
    }
    // Insertion sort: the order barely changes between steps. Ties go by registration, so the
    // order is a function of the shapes alone and not of the order of earlier steps.
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = i; j > 0 && Before(j, j - 1); --j) {
            SwapMoving(j, j - 1);
        }
    }
}

void PhysicsWorld::FindPairs() {
    triggerPairs_.clear();
    contacts_.clear();
    // The sweep reads bounds and flags from the packed copies the shape pass keeps: most
    // neighbours along z miss across, and the proxies themselves are large. A pair with an
    // inactive collider does nothing in TestPair, so skipping it here changes nothing.
    const std::size_t count = moving_.size();
    awake_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (movingActive_[i] && !movingResting_[i]) awake_.push_back(static_cast<uint32_t>(i));
    }
    // A resting collider meets the statics as it did in the last step while no static changed.
    const bool staticsKept = restingPairsValid_ && carriedStaticsVersion_ == staticsVersion_ &&
                             carriedStaticStates_ == staticStateVersion_;
    if (restingPairsValid_) {
        // Two resting colliders meet as they did in the last step; a resting one and a static
        // too, when no static changed. A pair with a static names the moving collider first.
        for (const TriggerPair& pair : previousPairs_) {
            if (pair.moving ? pair.a->pairsResting_ && pair.b->pairsResting_
                            : staticsKept && pair.a->pairsResting_) {
                triggerPairs_.push_back(pair);
            }
        }
    }
    restingPairsValid_ = true;
    carriedStaticsVersion_ = staticsVersion_;
    carriedStaticStates_ = staticStateVersion_;
    keptPairs_ = triggerPairs_.size();
    if (packedStaticsVersion_ != staticsVersion_) {
        // The static search reads packed copies too, made again whenever statics_ changed.
        staticMinZ_.resize(statics_.size());
        staticBounds_.resize(statics_.size());
        staticDead_.resize(statics_.size());
        for (std::size_t i = 0; i < statics_.size(); ++i) {
            staticMinZ_[i] = MinZ(statics_[i].shape);
            staticBounds_[i] = statics_[i].shape.bounds;
            staticDead_[i] = statics_[i].dead ? 1 : 0;
        }
        packedStaticsVersion_ = staticsVersion_;
    }
    const Aabb* packed = movingBounds_.data();
    const uint8_t* active = movingActive_.data();
    std::size_t nextAwake = 0;  // the first entry of awake_ above i
    for (std::size_t i = 0; i < count; ++i) {
        while (nextAwake < awake_.size() && awake_[nextAwake] <= i) ++nextAwake;
        if (!active[i]) continue;
        const Aabb bounds = packed[i];
        const float highZ = bounds.max.z;
        if (movingResting_[i]) {
            // Its pairs with other resting colliders were taken from the last step.
            for (std::size_t k = nextAwake; k < awake_.size(); ++k) {
                const std::size_t j = awake_[k];
                if (packed[j].min.z > highZ) break;
                if (bounds.Overlaps(packed[j])) TestPair(moving_[i], moving_[j]);
            }
            // And its pairs with statics too, while they are as they were.
            if (staticsKept) continue;
        } else {
            for (std::size_t j = i + 1; j < count && packed[j].min.z <= highZ; ++j) {
                if (!active[j] || !bounds.Overlaps(packed[j])) continue;
                TestPair(moving_[i], moving_[j]);
            }
        }
        TestStatics(moving_[i], bounds);
    }
}

void PhysicsWorld::TestStatics(MovingProxy& a, const Aabb& bounds) {
    const Aabb* statics = staticBounds_.data();
    if (!a.nearValid || a.nearVersion != staticsVersion_ || !a.searched.Contains(bounds) ||
        (a.searchedWide && !a.moved)) {
        // A moving shape searches with room to move: until it leaves that room, the statics
        // it can meet are among the ones found now. A shape at rest searches its own bounds,
        // so that it keeps only the statics it meets.
        a.nearStatics.clear();
        a.searchedWide = a.moved;
        a.searched = a.moved ? bounds.Expanded(kNearMargin) : bounds;
        const Aabb& room = a.searched;
        const float* begin = staticMinZ_.data();
        const float* end = begin + staticMinZ_.size();
        const uint8_t* dead = staticDead_.data();
        for (const float* at = std::lower_bound(begin, end, room.min.z - staticReach_);
             at != end && *at <= room.max.z; ++at) {
            const auto index = static_cast<std::size_t>(at - begin);
            if (dead[index] || statics[index].max.z < room.min.z) continue;
            if (!room.Overlaps(statics[index])) continue;
            a.nearStatics.push_back(static_cast<uint32_t>(index));
        }
        a.nearVersion = staticsVersion_;
        a.nearValid = true;
    }
    // In index order, as a full search would meet them.
    for (uint32_t index : a.nearStatics) {
        if (bounds.Overlaps(statics[index])) TestPair(a, statics_[index]);
    }
    for (Proxy& wide : longStatics_) TestPair(a, wide);
}

// Moving colliders are seen as the shape pass of this step saw them (active, layer, trigger):
// nothing has run since that could change them.
void PhysicsWorld::TestPair(const MovingProxy& a, const MovingProxy& b) {
    if (!a.shape.bounds.Overlaps(b.shape.bounds)) return;
    if (a.collider == b.collider || a.body == b.body) return;
    if (!a.active || !b.active || !LayersCollide(a.layer, b.layer)) return;
    Meet(a, b, a.trigger || b.trigger);
}

void PhysicsWorld::TestPair(const MovingProxy& a, Proxy& fixed) {
    if (!a.shape.bounds.Overlaps(fixed.shape.bounds)) return;
    if (a.collider == fixed.collider || !a.active) return;
    if (fixed.stateVersion != staticStateVersion_) {
        // Read again only after some static changed: the world hears of every change.
        const Collider& other = *fixed.collider;
        fixed.fixedActive = other.IsActiveAndEnabled();
        fixed.fixedTrigger = other.isTrigger_;
        fixed.fixedLayer = other.GetGameObject().Layer();
        fixed.stateVersion = staticStateVersion_;
    }
    if (!fixed.fixedActive || !LayersCollide(a.layer, fixed.fixedLayer)) return;
    Meet(a, fixed, a.trigger || fixed.fixedTrigger);
}

void PhysicsWorld::Meet(const Proxy& a, const Proxy& b, bool trigger) {
    if (trigger) {
        if (ShapesOverlap(a.shape, b.shape)) {
            triggerPairs_.push_back({PairKey(a.id, b.id), a.collider, b.collider,
                                     a.body != nullptr && b.body != nullptr});
        }
        return;
    }
    AddSolidContact(a, b);
}

void PhysicsWorld::AddSolidContact(const Proxy& a, const Proxy& b) {
    auto dynamic = [](Rigidbody* body) { return body && !body->isKinematic_; };
    if (!dynamic(a.body) && !dynamic(b.body)) return;
    ContactPoint point;
    if (!ShapesContact(a.shape, b.shape, point)) return;
    if (dynamic(a.body)) ++a.body->contacts_;
    if (dynamic(b.body)) ++b.body->contacts_;
    // A sleeping body wakes when something moving touches it.
    auto moving = [](Rigidbody* body) {
        if (!body) return false;
        if (body->isKinematic_) return body->velocity_.Length() > kWakeSpeed;
        return !body->sleeping_;
    };
    if (dynamic(a.body) && a.body->sleeping_ && moving(b.body)) a.body->WakeUp();
    if (dynamic(b.body) && b.body->sleeping_ && moving(a.body)) b.body->WakeUp();
    float height = std::min(a.shape.bounds.min.y, b.shape.bounds.min.y);
    contacts_.push_back({a.body, b.body, point, height});
}

void PhysicsWorld::SolveContacts() {
    // Bottom up: supports are settled before what rests on them, so piles converge quickly.
    std::sort(contacts_.begin(), contacts_.end(),
              [](const Contact& a, const Contact& b) { return a.height < b.height; });
    auto inverseMass = [](Rigidbody* body) {
        return body && !body->sleeping_ ? body->InverseMass() : 0.0f;
    };
    // Masses and sleep do not change while contacts are solved.
    for (Contact& c : contacts_) {
        c.inverseMassA = inverseMass(c.a);
        c.inverseMassB = inverseMass(c.b);
    }
    std::erase_if(contacts_, [](const Contact& c) { return c.inverseMassA + c.inverseMassB == 0; });
    auto velocity = [](Rigidbody* body) { return body ? body->velocity_ : Vector3{}; };
    // Sets a value and notes whether that changed a bit of it.
    bool changed = false;
    auto update = [&changed](auto& value, const auto& next) {
        if (!math::SameBits(value, next)) changed = true;
        value = next;
    };
    for (int iteration = 0; iteration < kVelocityIterations; ++iteration) {
        changed = false;
        for (Contact& c : contacts_) {
            const float ia = c.inverseMassA, ib = c.inverseMassB;
            Vector3 n = c.point.normal;
            Vector3 relative = velocity(c.b) - velocity(c.a);
            float approach = Vector3::Dot(relative, n);
            float target = iteration == 0 && approach < 0 ? -bounciness_ * approach : 0;
            float total = std::max(c.normalImpulse + (target - approach) / (ia + ib), 0.0f);
            float impulse = total - c.normalImpulse;
            update(c.normalImpulse, total);
            if (c.a) update(c.a->velocity_, c.a->velocity_ - n * (impulse * ia));
            if (c.b) update(c.b->velocity_, c.b->velocity_ + n * (impulse * ib));

            relative = velocity(c.b) - velocity(c.a);
            Vector3 slide = relative - n * Vector3::Dot(relative, n);
            float slideSpeed = slide.Length();
            if (slideSpeed < 1e-6f) continue;
            float limit = friction_ * c.normalImpulse;
            float friction = std::min(slideSpeed / (ia + ib), limit);
            Vector3 direction = slide / slideSpeed;
            if (c.a) update(c.a->velocity_, c.a->velocity_ + direction * (friction * ia));
            if (c.b) update(c.b->velocity_, c.b->velocity_ - direction * (friction * ib));
        }
        // After the first round (the only one aiming at a bounce) each round is a function of
        // the velocities and impulses alone: one that changed none of them ends the solve.
        if (iteration > 0 && !changed) break;
    }
    CorrectPositions();
}

void PhysicsWorld::CorrectPositions() {
    auto shift = [](Rigidbody* body) { return body ? body->shift_ : Vector3{}; };
    for (const Contact& c : contacts_) {
        if (c.a) c.a->shift_ = Vector3::Zero();
        if (c.b) c.b->shift_ = Vector3::Zero();
    }
    // A few rounds over the contacts, each seeing how far earlier pushes already separated the
    // pair, so a pile straightens out from the bottom instead of sinking into itself.
    for (int round = 0; round < kPositionIterations; ++round) {
        for (const Contact& c : contacts_) {
            const float ia = c.inverseMassA, ib = c.inverseMassB;
            float depth = c.point.depth - Vector3::Dot(shift(c.b) - shift(c.a), c.point.normal);
            float excess = depth - kPenetrationSlop;
            if (excess <= 0) continue;
            Vector3 push = c.point.normal * (excess * kCorrectionShare / (ia + ib));
            if (ia > 0) c.a->shift_ -= push * ia;
            if (ib > 0) c.b->shift_ += push * ib;
        }
    }
    for (const Contact& c : contacts_) {
        for (Rigidbody* body : {c.a, c.b}) {
            if (!body || body->shift_ == Vector3::Zero()) continue;
            body->GetTransform().SetPosition(body->GetTransform().Position() + body->shift_);
            body->shift_ = Vector3::Zero();
        }
    }
}

void PhysicsWorld::UpdateSleep(float step) {
    // Quiet bodies are kinematic or inactive: nothing here for them.
    for (Rigidbody* body : visitedBodies_) {
        if (body->isKinematic_ || !body->GetGameObject().ActiveInHierarchy()) continue;
        if (body->sleeping_) {
            // The support went away (destroyed, disabled, moved): fall again.
            if (body->useGravity && body->contacts_ == 0) body->WakeUp();
            continue;
        }
        bool still =
            body->velocity_.Length() < kSleepSpeed && body->angularVelocity_.Length() < kSleepSpin;
        body->restTime_ = still ? body->restTime_ + step : 0;
        if (body->restTime_ >= kSleepDelay) body->Sleep();
    }
}

void PhysicsWorld::GatherReports() {
    // A pair is new when the last step did not have it; the ones kept from the last step are
    // old by their nature. New pairs are reported in key order. (A pair found twice, which the
    // search does not do, counts once.)
    currentKeys_.Reset(triggerPairs_.size());
    newPairs_.clear();
    std::size_t count = 0;
    for (std::size_t i = 0; i < triggerPairs_.size(); ++i) {
        const TriggerPair pair = triggerPairs_[i];
        if (!currentKeys_.Insert(pair.key)) continue;
        if (i >= keptPairs_ && !previousKeys_.Contains(pair.key)) newPairs_.push_back(pair);
        triggerPairs_[count++] = pair;
    }
    triggerPairs_.resize(count);
    std::sort(newPairs_.begin(), newPairs_.end(),
              [](const TriggerPair& a, const TriggerPair& b) { return a.key < b.key; });
    reports_.clear();
    for (const TriggerPair& pair : newPairs_) {
        reports_.push_back({Handle<Collider>(pair.a), Handle<Collider>(pair.b)});
    }
    previousPairs_.swap(triggerPairs_);
    std::swap(previousKeys_, currentKeys_);
}

void PhysicsWorld::Deliver(Collider& receiver, Collider& other) {
    GameObject& object = receiver.GetGameObject();
    // By index: a listener may add components.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        object.Components()[i]->OnTriggerEnter(other);
    }
    Rigidbody* body = receiver.body_;
    if (!body || &body->GetGameObject() == &object) return;
    GameObject& bodyObject = body->GetGameObject();
    for (std::size_t i = 0; i < bodyObject.Components().size(); ++i) {
        bodyObject.Components()[i]->OnTriggerEnter(other);
    }
}

void PhysicsWorld::DeliverReports() {
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        // Handles: skip colliders that are gone.
        if (!reports_[i].a || !reports_[i].b) continue;
        Deliver(*reports_[i].a, *reports_[i].b);
        if (!reports_[i].a || !reports_[i].b) continue;
        Deliver(*reports_[i].b, *reports_[i].a);
    }
}

}  // namespace sizeway
