/*
 * Builds colliders and bodies in the scene that SceneFixture owns, so a test can step it and then
 * check positions or recorded trigger entries. The helpers return references into that scene,
 * which must not be used after TearDown destroys it.
 */
#pragma once

// A scene with one physics step per frame and helpers that build bodies and colliders.

#include <string>
#include <vector>

#include "core/physics/BoxCollider.h"
#include "core/physics/CapsuleCollider.h"
#include "core/physics/PhysicsWorld.h"
#include "core/physics/Rigidbody.h"
#include "core/reflect/Reflection.h"
#include "support/SceneFixture.h"

namespace sizeway::testing {

/// Records every OnTriggerEnter its object receives, by the other object's name.
class TriggerRecorder : public Component {
  public:
    SIZEWAY_COMPONENT(TriggerRecorder, Component)
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override {
        Component::OnTriggerEnter(other);
        // Stores a copy of the name, readable even after the other object is destroyed; a repeated
        // enter adds a second entry.
        entered.push_back(other.GetGameObject().Name());
    }
};

class PhysicsFixture : public SceneFixture {
  protected:
    // Equals Step's default delta, 1/60 s; a test passing another delta loses the one-to-one
    // pairing.
    PhysicsFixture() { scene.GetTime().SetFixedDeltaTime(kFrame); }

    PhysicsWorld& Physics() { return scene.Physics(); }

    GameObject& Box(const std::string& name, Vector3 position, Vector3 size) {
        GameObject& object = scene.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    }
    GameObject& DynamicBox(const std::string& name, Vector3 position, Vector3 size) {
        GameObject& object = Box(name, position, size);
        object.AddComponent<Rigidbody>();
        return object;
    }
    GameObject& Capsule(const std::string& name, Vector3 position, float height, float radius) {
        GameObject& object = scene.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& capsule = object.AddComponent<CapsuleCollider>();
        capsule.SetHeight(height);
        capsule.SetRadius(radius);
        return object;
    }
    // World position, returned by value, so a reading taken before Step stays unchanged for
    // comparison afterwards.
    static Vector3 At(const GameObject& object) { return object.GetTransform().Position(); }
};

}  // namespace sizeway::testing
