// Cost of one physics step with two runners on a track of N road parts. The broad phase is
// sorted along z, so the time per step should stay flat as the track grows, and a steady step
// should not allocate. A second case puts 250 kinematic obstacles along the track, as a late
// level does (both roads of a level are built whole): a few of them swing every step, the rest
// stand still, so the step should cost what moves, not what stands. A third holds the moving
// colliders to 20 and registers more that rest beside them: 300 registered should cost about
// what 20 do.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/object/Scene.h"
#include "core/physics/BoxCollider.h"
#include "core/physics/CapsuleCollider.h"
#include "core/physics/PhysicsWorld.h"
#include "core/physics/Rigidbody.h"
#include "core/reflect/Reflection.h"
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
        area.SetTrigger(true);
        area.SetSize({6, 2, kPartLength});
        area.SetCenter({0, 1, 0});
        auto& floor = part.AddComponent<BoxCollider>();
        floor.SetSize({6, 1, kPartLength});
        floor.SetCenter({0, -0.5f, 0});
    }
}

Transform& AddRunner(Scene& scene, float x) {
    GameObject& runner = scene.CreateObject("Runner");
    runner.GetTransform().SetPosition({x, 1, 0});
    runner.AddComponent<Rigidbody>().SetKinematic(true);
    auto& capsule = runner.AddComponent<CapsuleCollider>();
    capsule.SetTrigger(true);
    capsule.SetHeight(1.8f);
    capsule.SetRadius(0.4f);
    runner.AddComponent<ContactCounter>();
    return runner.GetTransform();
}

// Moves a runner one step along the track, back to its start past the end.
void Advance(Transform& runner, float trackLength) {
    Vector3 p = runner.Position();
    p.z += kRunnerSpeed * kStep;
    if (p.z > trackLength) p.z = 0;
    runner.SetPosition(p);
}

void StepRunners(Scene& scene, Transform& a, Transform& b, float trackLength) {
    for (Transform* runner : {&a, &b}) Advance(*runner, trackLength);
    scene.Physics().Step(kStep);
}

// Times `step` after a warm-up in which the statics are placed and the contact lists reach
// their working size, and counts what the timed steps allocate.
template <class Step>
void TimeSteps(benchmark::State& state, Step&& step) {
    for (int i = 0; i < 200; ++i) step();
    const uint64_t before = testing::AllocationCount();
    for (auto _ : state) step();
    const auto steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] =
        static_cast<double>(testing::AllocationCount() - before) / steps;
}

void PhysicsStepWithTwoRunners(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    const float trackLength = parts * kPartLength;
    Scene scene;
    BuildTrack(scene, parts);
    Transform& a = AddRunner(scene, -1);
    Transform& b = AddRunner(scene, 1);
    TimeSteps(state, [&] { StepRunners(scene, a, b, trackLength); });
    state.counters["colliders"] = static_cast<double>(scene.Physics().ColliderCount());
    auto& counter = *a.GetGameObject().GetComponent<ContactCounter>();
    state.counters["contacts"] = counter.contacts;
}

BENCHMARK(PhysicsStepWithTwoRunners)->Arg(100)->Arg(500)->Arg(2000)->Arg(8000);

constexpr int kObstacles = 250;
// One obstacle in this many swings (a hammer, a turning bar); the others stand.
constexpr int kSwingEvery = 25;

// An obstacle as a section places it: a kinematic body on a holder object, its solid box and
// its trigger on child objects.
Transform& AddObstacle(Scene& scene, Vector3 position) {
    GameObject& holder = scene.CreateObject("Obstacle");
    holder.GetTransform().SetPosition(position);
    holder.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& solid = scene.CreateObject("Solid", &holder.GetTransform());
    solid.GetTransform().SetLocalPosition({0, 0.5f, 0});
    solid.AddComponent<BoxCollider>().SetSize({1, 1, 0.4f});
    GameObject& trigger = scene.CreateObject("Trigger", &holder.GetTransform());
    auto& area = trigger.AddComponent<BoxCollider>();
    area.SetTrigger(true);
    area.SetSize({2, 2, 1});
    return holder.GetTransform();
}

void PhysicsStepWithKinematicObstacles(benchmark::State& state) {
    const int parts = 2 * kObstacles / 5;
    const float trackLength = parts * kPartLength;
    Scene scene;
    BuildTrack(scene, parts);
    std::vector<Transform*> swinging;
    for (int i = 0; i < kObstacles; ++i) {
        float z = (static_cast<float>(i) + 0.5f) * trackLength / kObstacles;
        Transform& obstacle = AddObstacle(scene, {i % 2 == 0 ? -1.5f : 1.5f, 0, z});
        if (i % kSwingEvery == 0) swinging.push_back(&obstacle);
    }
    Transform& a = AddRunner(scene, -1);
    Transform& b = AddRunner(scene, 1);
    float angle = 0;
    auto step = [&] {
        angle += 3;
        for (Transform* obstacle : swinging) obstacle->SetLocalEulerAngles({0, 0, angle});
        StepRunners(scene, a, b, trackLength);
    };
    TimeSteps(state, step);
    state.counters["colliders"] = static_cast<double>(scene.Physics().ColliderCount());
    state.counters["kinematic_bodies"] = kObstacles + 2;
}

BENCHMARK(PhysicsStepWithKinematicObstacles)->Unit(benchmark::kMicrosecond);

constexpr int kAwake = 20;

// A kinematic body with one trigger box, as a wall's brick is.
Transform& AddBrick(Scene& scene, Vector3 position) {
    GameObject& brick = scene.CreateObject("Brick");
    brick.GetTransform().SetPosition(position);
    brick.AddComponent<Rigidbody>().SetKinematic(true);
    auto& box = brick.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({0.9f, 0.9f, 0.9f});
    return brick.GetTransform();
}

// Twenty kinematic triggers moving along the track every step, and the rest of the registered
// moving colliders standing beside them over the same stretch (bricks of a wall not reached).
void PhysicsStepWithRestingColliders(benchmark::State& state) {
    const int registered = static_cast<int>(state.range(0));
    constexpr int kParts = 40;
    const float trackLength = kParts * kPartLength;
    Scene scene;
    BuildTrack(scene, kParts);
    std::vector<Transform*> movers;
    for (int i = 0; i < registered; ++i) {
        const float z = static_cast<float>(i % kAwake) * trackLength / kAwake;
        Transform& body =
            AddBrick(scene, {i < kAwake ? -1.5f : 8.0f + static_cast<float>(i / kAwake), 0.5f, z});
        if (i < kAwake) movers.push_back(&body);
    }
    auto step = [&] {
        for (Transform* mover : movers) Advance(*mover, trackLength);
        scene.Physics().Step(kStep);
    };
    TimeSteps(state, step);
    state.counters["moving"] = static_cast<double>(scene.Physics().MovingColliderCount());
    state.counters["awake"] = static_cast<double>(scene.Physics().AwakeColliderCount());
}

BENCHMARK(PhysicsStepWithRestingColliders)->Arg(kAwake)->Arg(300);

}  // namespace
}  // namespace sizeway
