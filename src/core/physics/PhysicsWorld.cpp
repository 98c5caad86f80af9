#include "core/physics/PhysicsWorld.h"

#include <algorithm>

#include "core/object/GameObject.h"
#include "core/object/Transform.h"
#include "core/physics/Collider.h"
#include "core/physics/Rigidbody.h"

namespace sizeway {

namespace {
void MarkQuiet(bool& quietMark, bool& hearsMark, int16_t& transformCount, bool quiet,
               bool hearMoves) {
    quietMark = quiet;
    const bool listening = quiet && hearMoves;
    if (hearsMark == listening) return;
    hearsMark = listening;
    transformCount = static_cast<int16_t>(transformCount + (listening ? 1 : -1));
}
}  // namespace

void PhysicsWorld::SetQuiet(Collider& collider, bool quiet, bool hearMoves) {
    MarkQuiet(collider.quiet_, collider.hearsMoves_, collider.GetTransform().quietPhysicsParts_,
              quiet, hearMoves);
}

void PhysicsWorld::SetQuiet(Rigidbody& body, bool quiet, bool hearMoves) {
    MarkQuiet(body.quiet_, body.hearsMoves_, body.GetTransform().quietPhysicsParts_, quiet,
              hearMoves);
}

// ---------------------------------------------------------------------------------------------
// Step

void PhysicsWorld::Step(float step) {
    if (step <= 0) return;
    // 1. Registrations since the last step take effect: statics are placed.
    statics_.Apply();
    // 2. Dynamic bodies integrate gravity, forces and velocity and write their Transforms;
    //    kinematic ones take their velocity from how code moved them.
    bodies_.Integrate(step, gravity_);
    // 3. The moving colliders heard of wake; the awake shapes that changed are re-read; the
    //    unchanged kinematic ones come to rest and the switched-off ones leave.
    const bool pairsVoid = TakePairsVoid();
    if (pairsVoid) moving_.WakeAll();
    moving_.Refresh();
    // 4. The last step's trigger pairs that still stand are carried into this one.
    const bool staticsKept = TakeStaticsKept(pairsVoid);
    triggers_.Carry(moving_.LeftRest(), staticsKept, pairsVoid);
    // 5. The awake colliders are tested: trigger pairs and solid contacts.
    search_.Run(moving_, statics_, layers_, staticsKept, triggers_.Found(), solver_);
    // 6. Solid contacts are resolved.
    solver_.Solve(friction_, bounciness_);
    // 7. Bodies at rest fall asleep; sleeping ones that lost their support wake.
    bodies_.UpdateSleep(step);
    // 8. Trigger pairs that did not overlap in the last step are reported.
    triggers_.Gather();
    triggers_.Deliver();
}

bool PhysicsWorld::TakePairsVoid() {
    const bool pairsVoid = movingLeft_ || searchedLayers_ != layers_.Version();
    movingLeft_ = false;
    searchedLayers_ = layers_.Version();
    return pairsVoid;
}

bool PhysicsWorld::TakeStaticsKept(bool pairsVoid) {
    const bool kept = !pairsVoid && searchedStatics_ == statics_.Version() &&
                      searchedStaticStates_ == statics_.StateVersion();
    searchedStatics_ = statics_.Version();
    searchedStaticStates_ = statics_.StateVersion();
    return kept;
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
        moving_.Add(collider, *body);
    } else {
        statics_.Add(collider);
    }
}

void PhysicsWorld::DetachCollider(Collider& collider) {
    if (collider.staticProxy_) {
        statics_.Remove(collider);
        return;
    }
    moving_.Remove(collider);
    // The last step's pairs may name it: they no longer stand for anything.
    movingLeft_ = true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.physicsId_ != 0) return;
    collider.physicsId_ = nextId_++;
    collider.GetGameObject().AddPhysicsPart(collider);
    AttachCollider(collider, FindBody(collider, nullptr));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.physicsId_ == 0) return;
    DetachCollider(collider);
    collider.GetGameObject().RemovePhysicsPart(collider);
    collider.physicsId_ = 0;
    collider.body_ = nullptr;
}

void PhysicsWorld::NoteChanged(Collider& collider) {
    if (collider.physicsId_ == 0) return;
    if (collider.staticProxy_) {
        // Pairs with statics are carried only while no static changed.
        statics_.NoteStateChanged();
        return;
    }
    moving_.Note(collider);
}

void PhysicsWorld::NoteChanged(Rigidbody& body) {
    if (body.registered_) bodies_.Note(body);
}

void PhysicsWorld::NoteKindChanged(Rigidbody& body) {
    NoteChanged(body);
    // Rare: every collider is looked at again rather than finding the body's own.
    moving_.WakeAll();
}

void PhysicsWorld::SyncCollider(Collider& collider) {
    if (collider.physicsId_ == 0 || !collider.staticProxy_) return;
    statics_.Sync(collider);
}

void PhysicsWorld::SyncTransforms(GameObject& root) {
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true)) {
        SyncCollider(*collider);
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.registered_) return;
    body.registered_ = true;
    body.GetGameObject().AddPhysicsPart(body);
    bodies_.Add(body);
    // Colliders below the body that registered before it now move with it.
    for (Collider* collider : body.GetGameObject().GetComponentsInChildren<Collider>(true)) {
        if (collider->physicsId_ == 0) continue;
        Rigidbody* owner = FindBody(*collider, nullptr);
        if (owner == collider->body_) continue;
        DetachCollider(*collider);
        AttachCollider(*collider, owner);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body.registered_) return;
    body.registered_ = false;
    body.GetGameObject().RemovePhysicsPart(body);
    bodies_.Remove(body);
    for (Collider* collider : moving_.CollidersOf(body)) {
        DetachCollider(*collider);
        AttachCollider(*collider, FindBody(*collider, &body));
    }
}

}  // namespace sizeway
