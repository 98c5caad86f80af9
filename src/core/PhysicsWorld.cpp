/*
 * Keeps one bit mask per layer, where a set bit means that the pair is ignored.
 * IgnoreLayerCollision writes the pair into both layers' masks, so LayersCollide gives the same
 * answer in either order from one mask.
 */
#include "core/PhysicsWorld.h"

namespace sizeway {

void PhysicsWorld::Step(float step) {
    (void)step;
    (void)scene_;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    uint32_t bitA = 1u << a, bitB = 1u << b;
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    ignored_[ua] = ignore ? ignored_[ua] | bitB : ignored_[ua] & ~bitB;
    ignored_[ub] = ignore ? ignored_[ub] | bitA : ignored_[ub] & ~bitA;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (ignored_[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

}  // namespace sizeway
