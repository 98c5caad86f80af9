#pragma once

// Physics of one scene, stepped at the fixed step by the scene's frame.

#include <array>
#include <cstdint>

#include "core/Math.h"

namespace sizeway {

class Scene;

class PhysicsWorld {
  public:
    static constexpr int kLayerCount = 32;

    explicit PhysicsWorld(Scene& scene) : scene_(scene) {}

    /// Advances every body by `step` scaled seconds and reports new trigger contacts.
    void Step(float step);

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity) { gravity_ = gravity; }
    /// Switches collisions and contacts between layers `a` and `b` off (or on again).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True when layers `a` and `b` collide.
    bool LayersCollide(int a, int b) const;

  private:
    Scene& scene_;
    Vector3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, kLayerCount> ignored_{};
};

}  // namespace sizeway
