// Cost of one physics step with two runners on a track of N road parts. The broad phase is
// sorted along z, so the time per step should stay flat as the track grows, and a steady step
// should not allocate.

#include <benchmark/benchmark.h>

#include "core/BoxCollider.h"
#include "core/CapsuleCollider.h"
#include "core/PhysicsWorld.h"
#include "core/Reflection.h"
#include "core/Rigidbody.h"
#include "core/Scene.h"
#include "support/AllocationCounter.h"

namespace sizeway {
namespace {

constexpr float kPartLength = 10;
constexpr float kStep = 0.02f;
constexpr float kRunnerSpeed = 10;  // units per second

// Counts the trigger contacts a runner meets, as the game's runner would react to them.
class ContactCounter : public Component {
  public:
    SIZEWAY_COMPONENT(ContactCounter, Component)
    int contacts = 0;
    void OnTriggerEnter(Collider& other) override {
        Component::OnTriggerEnter(other);
        ++contacts;
    }
};

void BuildTrack(Scene& scene, int parts) {
    for (int i = 0; i < parts; ++i) {
        GameObject& part = scene.CreateObject("RoadPart");
        part.GetTransform().SetPosition({0, 0, i * kPartLength});
        auto& area = part.AddComponent<BoxCollider>();
        area.isTrigger = true;
        area.size = {6, 2, kPartLength};
        area.center = {0, 1, 0};
        auto& floor = part.AddComponent<BoxCollider>();
        floor.size = {6, 1, kPartLength};
        floor.center = {0, -0.5f, 0};
    }
}

Transform& AddRunner(Scene& scene, float x) {
    GameObject& runner = scene.CreateObject("Runner");
    runner.GetTransform().SetPosition({x, 1, 0});
    runner.AddComponent<Rigidbody>().isKinematic = true;
    auto& capsule = runner.AddComponent<CapsuleCollider>();
    capsule.isTrigger = true;
    capsule.height = 1.8f;
    capsule.radius = 0.4f;
    runner.AddComponent<ContactCounter>();
    return runner.GetTransform();
}

void StepRunners(Scene& scene, Transform& a, Transform& b, float trackLength) {
    for (Transform* runner : {&a, &b}) {
        Vector3 p = runner->Position();
        p.z += kRunnerSpeed * kStep;
        if (p.z > trackLength) p.z = 0;
        runner->SetPosition(p);
    }
    scene.Physics().Step(kStep);
}

void PhysicsStepWithTwoRunners(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    const float trackLength = parts * kPartLength;
    Scene scene;
    BuildTrack(scene, parts);
    Transform& a = AddRunner(scene, -1);
    Transform& b = AddRunner(scene, 1);
    // Warm up: the statics are placed and the contact lists reach their working size.
    for (int i = 0; i < 200; ++i) StepRunners(scene, a, b, trackLength);

    uint64_t before = testing::AllocationCount();
    for (auto _ : state) StepRunners(scene, a, b, trackLength);
    auto steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] =
        static_cast<double>(testing::AllocationCount() - before) / steps;
    state.counters["colliders"] = static_cast<double>(scene.Physics().ColliderCount());
    auto& counter = *a.GetGameObject().GetComponent<ContactCounter>();
    state.counters["contacts"] = counter.contacts;
}

BENCHMARK(PhysicsStepWithTwoRunners)->Arg(100)->Arg(500)->Arg(2000)->Arg(8000);

}  // namespace
}  // namespace sizeway
