#pragma once

// Physics of one scene, stepped at the fixed step by the scene's frame.

namespace sizeway {

class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene) : scene_(scene) {}

    /// Advances every body by `step` scaled seconds and reports new trigger contacts.
    void Step(float step);

private:
    Scene& scene_;
};

}  // namespace sizeway
