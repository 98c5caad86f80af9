#pragma once

// Physics of one scene, stepped at the fixed step by the scene's frame (Scene.h, step 2).
//
// The world owns its parts and steps them in order (Step): the static index (the track, placed
// once and searched by position), the moving set (colliders that move with a body: awake,
// resting or off), the bodies, the pair search, the contact solver and the trigger tracker.
// Each states what it keeps true at its top.
//
// The step costs what is awake. A moving collider that rests (a kinematic one whose shape,
// activity, kind and layer did not change) or is switched off, a kinematic body left where it
// was and an inactive body are quiet: no step reads them until the world hears of a change to
// them. Colliders and bodies hear of every change to what the world reads of them: their
// settings (setters), their enabled flag, their object's layer and activity, and any change to
// the placement of their object (the Transform tells them while one of them is quiet; see
// Component::OnPhysicsStateChanged). Two resting colliders meet as they did in the step they
// came to rest, and a resting one meets the statics so while no static changed in any way,
// so their trigger pairs are carried, never searched again.
//
// Contacts are gathered in full before any is reported, so a listener may destroy, move, add or
// disable anything: the walk is over, and reports whose colliders are gone are skipped. The
// registered lists change only between steps or by calls outside the walk.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/Math.h"
#include "core/physics/BodySet.h"
#include "core/physics/ContactSolver.h"
#include "core/physics/MovingSet.h"
#include "core/physics/PairSearch.h"
#include "core/physics/PhysicsLayers.h"
#include "core/physics/StaticIndex.h"
#include "core/physics/TriggerTracker.h"

namespace sizeway {

class GameObject;
class Collider;
class Rigidbody;

class PhysicsWorld {
  public:
    static constexpr int kLayerCount = PhysicsLayers::kCount;
    /// Static colliders reaching further than this along z are tested against every moving one.
    static constexpr float kLongStaticLength = StaticIndex::kLongLength;

    /// Advances every body by `step` scaled seconds and reports new trigger contacts.
    void Step(float step);

    // --- Settings ---

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity) { gravity_ = gravity; }
    /// Switches collisions and contacts between layers `a` and `b` off (or on again).
    void IgnoreLayerCollision(int a, int b, bool ignore = true) { layers_.Ignore(a, b, ignore); }
    /// True when layers `a` and `b` collide.
    bool LayersCollide(int a, int b) const { return layers_.Collide(a, b); }
    /// The layer named `name`, or -1.
    int NameToLayer(std::string_view name) const { return layers_.NameToLayer(name); }
    /// The name of `layer`, or "" for an unnamed or invalid layer.
    const std::string& LayerToName(int layer) const { return layers_.LayerToName(layer); }
    /// Names `layer` (0..31); an empty name unnames it.
    void SetLayerName(int layer, std::string name) { layers_.SetName(layer, std::move(name)); }
    /// Friction coefficient of every solid contact.
    float Friction() const { return friction_; }
    void SetFriction(float friction) { friction_ = friction; }
    /// Share of the approach speed a solid contact gives back (0: no bounce).
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness) { bounciness_ = bounciness; }

    // --- Registration (Collider and Rigidbody call these from their lifecycle) ---

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// Re-reads a moved static collider's placement at the next step.
    void SyncCollider(Collider& collider);
    /// Re-reads the placement of every static collider in `root`'s subtree.
    void SyncTransforms(GameObject& root);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    /// A registered collider's setting, placement, activity, layer or enabled flag changed.
    void NoteChanged(Collider& collider);
    /// A registered body's placement or activity changed.
    void NoteChanged(Rigidbody& body);
    /// A registered body turned kinematic or dynamic.
    void NoteKindChanged(Rigidbody& body);

    /// Number of registered colliders (moving and static).
    std::size_t ColliderCount() const { return moving_.Count() + statics_.Count(); }
    /// Colliders that move with a body.
    std::size_t MovingColliderCount() const { return moving_.Count(); }
    /// Moving colliders the last step looked at (the others rest or are switched off).
    std::size_t AwakeColliderCount() const { return moving_.Awake().size(); }
    /// Moving colliders whose world shape the last step re-read (the others were at rest).
    std::size_t ShapesRefreshed() const { return moving_.ShapesRefreshed(); }

  private:
    friend class MovingSet;
    friend class BodySet;

    /// Marks a collider or body quiet or not; a quiet one that must hear of moves of its object
    /// counts in its Transform's quietPhysicsParts_.
    static void SetQuiet(Collider& collider, bool quiet, bool hearMoves);
    static void SetQuiet(Rigidbody& body, bool quiet, bool hearMoves);
    Rigidbody* FindBody(const Collider& collider, const Rigidbody* exclude) const;
    void AttachCollider(Collider& collider, Rigidbody* body);
    void DetachCollider(Collider& collider);
    /// Whether the last step's trigger pairs may stand for this one's; clears the marks.
    bool TakePairsVoid();
    /// Whether no static changed since the last pair search; remembers the statics as now.
    bool TakeStaticsKept(bool pairsVoid);

    Vector3 gravity_{0, -9.81f, 0};
    float friction_ = 0.4f;
    float bounciness_ = 0;
    PhysicsLayers layers_;
    StaticIndex statics_;
    MovingSet moving_;
    BodySet bodies_;
    PairSearch search_;
    ContactSolver solver_;
    TriggerTracker triggers_;
    // The last step's pairs name a collider that left, or came under another layer matrix.
    bool movingLeft_ = true;
    uint64_t searchedLayers_ = 0;
    // The statics' versions as of the last pair search.
    uint64_t searchedStatics_ = 0;
    uint64_t searchedStaticStates_ = 0;
    uint32_t nextId_ = 1;
};

}  // namespace sizeway
