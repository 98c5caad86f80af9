#pragma once

// Physics of one scene, stepped at the fixed step by the scene's frame (Scene.h, step 2).
//
// One step, in this order:
//   1. registrations since the last step take effect (static colliders are placed now);
//   2. dynamic bodies integrate gravity, forces and velocity and write their Transforms;
//      kinematic bodies derive their velocity from how code moved them;
//   3. the shapes of moving colliders whose Transform or settings changed are re-read, and the
//      moving colliders are kept sorted by their lowest z;
//   4. overlap pass: moving colliders against each other and against the static colliders near
//      them; overlapping pairs become trigger contacts or solid contacts;
//   5. solid contacts are resolved (impulses with a little friction, then positional correction);
//   6. bodies at rest fall asleep, sleeping bodies that lost their support wake;
//   7. trigger pairs that did not overlap in the previous step are reported: OnTriggerEnter on
//      every component of both objects (and of the bodies' objects when those differ).
// Contacts are gathered in full before any is reported, so a listener may destroy, move, add or
// disable anything: the walk is over, and reports whose colliders are gone are skipped.
//
// Broad phase. The track is long and thin along z. Static colliders sit in one array sorted by
// the lowest z of their bounds; each moving collider finds its neighbours there by binary search,
// so a step costs in proportion to the moving colliders and the parts near them, not to the
// length of the track. Static colliders longer than kLongStaticLength along z are kept apart and
// tested against every moving collider (ground planes, walls). Moving colliders are few and are
// re-sorted by insertion each step (nearly sorted data). Static pairs are never tested.
//
// Near statics. A moving collider searches the statics around its bounds grown by a margin and
// keeps what it found; while its bounds stay inside that room and the static set is unchanged,
// it tests only those. Once at rest it searches its own bounds again, and then never while it
// rests. The pairs, in the same order, and so every contact and report, are the same as a full
// search would give.
//
// Resting pairs. A kinematic body's collider rests in a step when its shape was not re-read and
// it is active, on the same layer and of the same kind (trigger or solid) as at the last search.
// Two resting colliders meet exactly as they met in the last step, and two kinematic bodies
// never make a solid contact, so their trigger pairs are taken from the last step and the sweep
// tests a resting collider only against the ones that are not resting. A brick wall standing
// in the road then costs nothing until something reaches it. Contacts come only from pairs with
// a dynamic body, which are tested as before and in the same order.
//
// Quiet colliders and bodies. The world does not look at what cannot have changed: a moving
// collider that rests or is switched off, a kinematic body left where it was and an inactive
// body stay as the last step saw them until they are heard of again. Colliders and bodies
// hear of every change to what the world reads of them: their settings (setters), their
// enabled flag, their object's layer and activity, and any change to the placement of their
// object (the Transform tells them; see Component::OnPhysicsStateChanged). A quiet resting
// collider's pairs with statics are carried from the last step like those with other resting
// colliders, as long as no static collider changed in any way.
//
// The registered lists are changed only between steps or by calls outside the walk: additions
// wait in a pending list, removals are marked and compacted at the start of the next step.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/KeySet.h"
#include "core/base/Math.h"
#include "core/object/Handle.h"
#include "core/physics/Collider.h"
#include "core/physics/WorldShape.h"

namespace sizeway {

class Scene;
class GameObject;
class Collider;
class Rigidbody;
class Transform;

class PhysicsWorld {
  public:
    static constexpr int kLayerCount = 32;
    /// Static colliders reaching further than this along z are tested against every moving one.
    static constexpr float kLongStaticLength = 64;

    explicit PhysicsWorld(Scene& scene);

    /// Advances every body by `step` scaled seconds and reports new trigger contacts.
    void Step(float step);

    // --- Settings ---

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity) { gravity_ = gravity; }
    /// Switches collisions and contacts between layers `a` and `b` off (or on again).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True when layers `a` and `b` collide.
    bool LayersCollide(int a, int b) const;
    /// The layer named `name`, or -1.
    int NameToLayer(std::string_view name) const;
    /// The name of `layer`, or "" for an unnamed or invalid layer.
    const std::string& LayerToName(int layer) const;
    /// Names `layer` (0..31); an empty name unnames it.
    void SetLayerName(int layer, std::string name);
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
    std::size_t ColliderCount() const;
    /// Colliders that move with a body.
    std::size_t MovingColliderCount() const { return moving_.size(); }
    /// Moving colliders whose world shape the last step re-read (the others were at rest).
    std::size_t ShapesRefreshed() const { return shapesRefreshed_; }

  private:
    struct Proxy {
        WorldShape shape;
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
        uint32_t id = 0;
        bool dead = false;
        // A static's collider as last read (active and enabled, trigger, layer), standing while
        // staticStateVersion_ equals stateVersion.
        bool fixedActive = false;
        bool fixedTrigger = false;
        int fixedLayer = 0;
        uint64_t stateVersion = ~uint64_t{0};
    };
    struct MovingProxy : Proxy {
        explicit MovingProxy(const Proxy& proxy);
        const Transform* transform = nullptr;  // the collider's
        // What the shape was made from, to tell whether it must be re-read.
        uint32_t placement = 0;
        uint32_t settings = 0;  // the collider's SettingsVersion
        bool placed = false;
        // Indices in statics_ whose bounds met `searched` at the last search, in index order:
        // while staticsVersion_ equals nearVersion and the shape stays inside `searched`, every
        // static it meets is among them.
        std::vector<uint32_t> nearStatics;
        Aabb searched;
        bool searchedWide = false;  // `searched` has room to move around the shape
        bool moved = false;         // the shape was re-read this step
        uint64_t nearVersion = 0;
        bool nearValid = false;
        // What this step (and before it the last one) saw of the collider besides its shape; a
        // new proxy's shape is read on its first step, so it cannot rest on what it never saw.
        bool active = false;
        bool trigger = false;
        bool kinematic = false;
        int layer = 0;
        bool resting = false;  // see Resting pairs
    };
    struct TriggerPair {
        uint64_t key;
        Collider* a;
        Collider* b;
        bool moving;  // both colliders move with bodies
    };
    struct Contact {
        Rigidbody* a;  // nullptr: static
        Rigidbody* b;
        ContactPoint point;
        float height;  // lowest point of the pair, for solving bottom up
        float normalImpulse = 0;
        float inverseMassA = 0;  // 0 for a static, kinematic or sleeping body
        float inverseMassB = 0;
    };
    struct Report {
        Handle<Collider> a;
        Handle<Collider> b;
    };

    void ApplyRegistrations();
    void PlaceStatic(Proxy proxy);
    void WakeNotedBodies();
    void IntegrateBodies(float step);
    void RefreshMovingShapes();
    /// Swaps two entries of moving_ with their packed copies.
    void SwapMoving(std::size_t a, std::size_t b);
    /// Whether moving_[a] comes before moving_[b]: by lowest z, then by registration.
    bool Before(std::size_t a, std::size_t b) const;
    void FindPairs();
    /// Tests a moving collider against the statics near `bounds` (its own).
    void TestStatics(MovingProxy& a, const Aabb& bounds);
    /// Tests a moving collider against another one, or against a static one.
    void TestPair(const MovingProxy& a, const MovingProxy& b);
    void TestPair(const MovingProxy& a, Proxy& fixed);
    /// A pair allowed to meet: a trigger pair when they overlap, else a solid contact.
    void Meet(const Proxy& a, const Proxy& b, bool trigger);
    void AddSolidContact(const Proxy& a, const Proxy& b);
    void SolveContacts();
    void CorrectPositions();
    void UpdateSleep(float step);
    void GatherReports();
    void DeliverReports();
    void Deliver(Collider& receiver, Collider& other);
    void MarkStaticDead(Collider& collider);
    /// Marks a collider or body quiet or not; a quiet one that must hear of moves of its object
    /// counts in its Transform's quietPhysicsParts_.
    template <class Part>
    static void SetQuiet(Part& part, bool quiet, bool hearMoves);
    void EraseMoving(Collider& collider);
    void WakeBodiesNear(const Aabb& bounds);
    Rigidbody* FindBody(const Collider& collider, const Rigidbody* exclude) const;
    void AttachCollider(Collider& collider, Rigidbody* body);

    Scene& scene_;
    Vector3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, kLayerCount> ignored_{};
    std::array<std::string, kLayerCount> layerNames_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float stepSeconds_ = 0.02f;

    std::vector<Rigidbody*> bodies_;  // in registration order
    // The bodies not quiet, in registration order (see Quiet colliders and bodies).
    std::vector<Rigidbody*> visitedBodies_;
    std::vector<Rigidbody*> notedBodies_;  // changed since the last step
    uint64_t nextBodyOrder_ = 0;
    std::vector<MovingProxy> moving_;  // sorted by bounds.min.z each step
    // Packed copies of what the pair search reads of moving_[i], as of the last shape pass
    // that looked at it: its bounds, whether it is active and enabled, whether it rests (see
    // Resting pairs), and whether it is quiet. Valid while packedValid_.
    std::vector<Aabb> movingBounds_;
    std::vector<uint8_t> movingActive_;
    std::vector<uint8_t> movingResting_;
    std::vector<uint8_t> movingQuiet_;
    bool packedValid_ = false;  // false once moving_ gained or lost an entry
    bool revisitAll_ = false;   // look at every moving collider and body in the next step
    std::vector<Collider*> notedColliders_;  // moving ones changed since the last step
    std::vector<uint32_t> awake_;            // indices of the active moving colliders not resting
    // False when the last step's trigger pairs cannot stand for this step's resting ones: a
    // moving collider left, or the layer matrix changed, since the last pair search.
    bool restingPairsValid_ = false;
    std::vector<Proxy> statics_;  // sorted by bounds.min.z; dead entries until compacted
    std::vector<Proxy> longStatics_;
    // statics_'s lowest z, bounds and dead marks, packed for the search; as of
    // packedStaticsVersion_.
    std::vector<float> staticMinZ_;
    std::vector<Aabb> staticBounds_;
    std::vector<uint8_t> staticDead_;
    uint64_t packedStaticsVersion_ = 0;
    std::vector<Collider*> pendingStatics_;
    std::size_t deadStatics_ = 0;
    uint64_t staticsVersion_ = 1;      // grows whenever statics_ or longStatics_ changes
    uint64_t staticStateVersion_ = 0;  // grows whenever a static collider's state changes
    // The two versions as of the last pair search, whose pairs with statics stand for this
    // step's while they are unchanged.
    uint64_t carriedStaticsVersion_ = 0;
    uint64_t carriedStaticStates_ = 0;
    std::size_t shapesRefreshed_ = 0;
    float staticReach_ = 0;  // the longest z extent among statics_
    uint32_t nextId_ = 1;

    std::vector<TriggerPair> triggerPairs_;
    std::vector<TriggerPair> previousPairs_;
    KeySet currentKeys_;   // triggerPairs_'s keys, once gathered
    KeySet previousKeys_;  // previousPairs_'s
    std::vector<TriggerPair> newPairs_;
    std::size_t keptPairs_ = 0;  // leading entries of triggerPairs_ kept from the last step
    std::vector<Contact> contacts_;
    std::vector<Report> reports_;
};

}  // namespace sizeway
