/*
 * Breaks a wall or a floor built of rigid-body pieces. Awake gathers the handles that the later
 * steps loop over. Interact leads, at once or through a timed Invoke, to InteractDelayed, which
 * picks BreakWall or DropFloor, raises onInteract and may schedule Kill. ThrowPiece ignores
 * kinematic bodies, so a wall's pieces answer it once BreakWall has released them.
 */
#include "track/InteractObj.h"

#include <algorithm>

#include "core/base/Log.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/physics/PhysicsWorld.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(InteractObj)

void InteractObj::Describe(TypeBuilder<InteractObj>& type) {
    type.Field("interactObjType", &InteractObj::interactObjType);
    type.Field("interactDelay", &InteractObj::interactDelay);
    type.Field("killAfter", &InteractObj::killAfter);
    type.Field("disableAfter", &InteractObj::disableAfter);
    type.Field("forceK", &InteractObj::forceK);
    type.Field("newLayerName", &InteractObj::newLayerName);
    type.Field("onInteract", &InteractObj::onInteract);
    type.Field("throwAlong", &InteractObj::throwAlong);
    type.Field("throwAside", &InteractObj::throwAside);
    type.Field("throwUp", &InteractObj::throwUp);
    type.Field("throwSpin", &InteractObj::throwSpin);
    // The names handed to Invoke below match the operation names given here; rename both together.
    type.Operation("Interact", &InteractObj::Interact);
    type.Operation("InteractDelayed", &InteractObj::InteractDelayed);
    type.Operation("Kill", &InteractObj::Kill);
    type.Operation("Disable", &InteractObj::Disable);
}

void InteractObj::Awake() {
    Component::Awake();
    // Start from empty lists, since a body held twice would be pushed twice by BreakWall.
    _colliders.clear();
    _rigidBodies.clear();
    for (Collider* collider : GetGameObject().GetComponentsInChildren<Collider>()) {
        _colliders.emplace_back(collider);
    }
    for (Rigidbody* body : GetGameObject().GetComponentsInChildren<Rigidbody>()) {
        _rigidBodies.emplace_back(body);
    }
}

void InteractObj::Interact() {
    if (interactDelay != 0) {
        Invoke("InteractDelayed", interactDelay);
        return;
    }
    InteractDelayed();
}

void InteractObj::InteractDelayed() {
    switch (interactObjType) {
        case InteractObjType::BrickWall:
            BreakWall();
            break;
        case InteractObjType::BrickFloor:
            DropFloor();
            break;
        default:
            // Any other type leaves before the event and the kill timer, so touching it has no
            // effect.
            return;
    }
    onInteract.Raise();
    // Counted from the break, not the touch: interactDelay 1 and killAfter 3 destroy the obstacle
    // 4 seconds after Interact.
    if (killAfter > 0) Invoke("Kill", killAfter);
}

void InteractObj::BreakWall() {
    for (const Handle<Collider>& collider : _colliders) {
        if (collider) collider->SetTrigger(false);
    }
    // -1 stands for "keep the layer". The name is looked up once before the loop, so an unknown
    // one is logged once and not for each piece.
    int layer = -1;
    if (!newLayerName.empty()) {
        layer = GetScene().Physics().NameToLayer(newLayerName);
        if (layer < 0) {
            Log::Write("InteractObj '" + GetGameObject().Name() + "': no physics layer named '" +
                       newLayerName + "'; the pieces keep their layer");
        }
    }
    for (const Handle<Rigidbody>& body : _rigidBodies) {
        if (!body) continue;
        // This must come before AddForce, because a kinematic body does not respond to forces.
        body->SetKinematic(false);
        body->AddForce(Vector3::Forward() * forceK);
        if (layer >= 0) body->GetGameObject().SetLayer(layer);
    }
    if (disableAfter > 0) Invoke("Disable", disableAfter);
}

void InteractObj::DropFloor() {
    for (const Handle<Rigidbody>& body : _rigidBodies) {
        if (!body) continue;
        body->SetKinematic(false);
        // A sleeping body would stay hanging where it is; unlike a wall's pieces, these get no
        // push to set them moving.
        body->WakeUp();
    }
}

void InteractObj::Kill() {
    GetScene().Destroy(GetGameObject());
}

void InteractObj::Disable() {
    for (const Handle<Collider>& collider : _colliders) {
        if (collider) collider->SetEnabled(false);
    }
}

bool InteractObj::Throws() const {
    // With all four at zero ThrowPiece must not run on, as it would overwrite the piece's motion
    // with zero velocity and spin.
    return throwAlong != 0 || throwAside != 0 || throwUp != 0 || throwSpin != 0;
}

void InteractObj::ThrowPiece(GameObject& piece, Vector3 runnerPosition, float runnerSpeed) {
    if (interactObjType != InteractObjType::BrickWall || !Throws()) return;
    Rigidbody* body = piece.GetComponentInParent<Rigidbody>();
    if (!body || body->IsKinematic()) return;
    // Only this wall's own pieces: a body further up the hierarchy is not one of them.
    auto own = [body](const Handle<Rigidbody>& held) { return held.Get() == body; };
    if (std::none_of(_rigidBodies.begin(), _rigidBodies.end(), own)) return;
    // Signed, so pieces part to both sides: with the runner at x 1 and throwAside 2, a piece at
    // 1.5 gets +1 and one at 0.5 gets -1.
    const float aside = body->GetTransform().Position().x - runnerPosition.x;
    // The velocity is replaced, not added to, so meeting the same piece again does not build up
    // speed.
    body->SetVelocity(Vector3::Forward() * (runnerSpeed * throwAlong) +
                      Vector3{aside * throwAside, throwUp, 0});
    body->SetAngularVelocity({throwSpin, 0, 0});
}

}  // namespace sizeway
