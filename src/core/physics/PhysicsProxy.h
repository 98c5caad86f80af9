#pragma once

// The world's records of registered colliders: a static one as the static index keeps it, a
// moving one as the moving set keeps it, and a trigger pair as the pair search finds it.

#include <cstdint>
#include <vector>

#include "core/base/Aabb.h"
#include "core/physics/WorldShape.h"

namespace sizeway {

class Collider;
class Rigidbody;
class Transform;

/// A static collider placed in the static index.
struct StaticProxy {
    WorldShape shape;
    Collider* collider = nullptr;
    uint32_t id = 0;
    bool dead = false;
    // The collider as last read (active and enabled, trigger, layer), standing while the
    // index's state version equals stateVersion.
    bool fixedActive = false;
    bool fixedTrigger = false;
    int fixedLayer = 0;
    uint64_t stateVersion = ~uint64_t{0};
};

/// Where a moving collider stands in the moving set.
enum class MovingState : uint8_t {
    Awake,    // looked at every step
    Resting,  // a kinematic collider seen unchanged: its pairs are carried from the last step
    Off,      // disabled or inactive: meets nothing until it is heard of
};

/// A collider that moves with a body.
struct MovingProxy {
    WorldShape shape;
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    const Transform* transform = nullptr;  // the collider's
    uint32_t id = 0;
    // What the shape was made from, to tell whether it must be re-read.
    uint32_t placement = 0;
    uint32_t settings = 0;  // the collider's SettingsVersion
    bool placed = false;
    bool moved = false;  // the shape was re-read this step
    Vector3 drift;       // how far the shape's low corner went when it was last re-read
    // Indices in the static index whose bounds met `searched` at the last search, in index
    // order: while the index's version equals nearVersion and the shape stays inside
    // `searched`, every static it meets is among them.
    std::vector<uint32_t> nearStatics;
    Aabb searched;
    bool searchedWide = false;  // `searched` has room to move around the shape
    bool nearValid = false;
    uint64_t nearVersion = 0;
    uint32_t nearFrom = 0;  // where the last search began in the index's list
    // What the last shape pass that looked at it saw of the collider besides its shape; a new
    // proxy's shape is read on its first step, so it cannot rest on what it never saw.
    bool active = false;
    bool trigger = false;
    bool kinematic = false;
    int layer = 0;
    MovingState state = MovingState::Awake;
    bool woken = false;  // left rest or the off state this step: its old pairs are void
    uint32_t slot = 0;   // its entry in the moving set's list of every proxy
};

/// Whether moving proxy `a` comes before `b` in the sweep: by lowest z, then by registration.
inline bool SweepsBefore(const MovingProxy& a, const MovingProxy& b) {
    const float za = a.shape.bounds.min.z, zb = b.shape.bounds.min.z;
    return za < zb || (za == zb && a.id < b.id);
}

/// Two colliders whose shapes overlap and one of which is a trigger. `a` is a moving collider;
/// `b` is moving too when `movingB` is set, and comes after `a` in the sweep, else it is static.
struct TriggerPair {
    uint64_t key;
    Collider* a;
    Collider* b;
    MovingProxy* movingA;
    MovingProxy* movingB;  // nullptr when `b` is static
};

/// The key of the pair of colliders with physics ids `a` and `b`, the same in either order.
inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

}  // namespace sizeway
