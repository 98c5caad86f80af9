#include <algorithm>
#include <functional>

#include "core/physics/CapsuleCollider.h"
#include "core/reflect/Reflection.h"
#include "support/CaseName.h"
#include "support/PhysicsFixture.h"

namespace sizeway {
namespace {

using testing::PhysicsFixture;
using testing::TriggerRecorder;
using Names = std::vector<std::string>;

// A runner (kinematic body with a trigger capsule) moved along z through a gate (a static box).
class TriggerContacts : public PhysicsFixture {
  public:
    using PhysicsFixture::Box;
    using PhysicsFixture::Physics;
    using PhysicsFixture::scene;
    using PhysicsFixture::Step;

    TriggerContacts()
        : runner(Capsule("Runner", {0, 1, 0}, 2, 0.5f)),
          gate(Box("Gate", {0, 1, 5}, {4, 2, 1})),
          runnerLog(runner.AddComponent<TriggerRecorder>()),
          gateLog(gate.AddComponent<TriggerRecorder>()) {
        runner.AddComponent<Rigidbody>().SetKinematic(true);
        runner.GetComponent<Collider>()->SetTrigger(true);
    }

    /// Moves the runner along z by `dz` per frame for `frames` frames.
    void Run(float dz, int frames) {
        for (int i = 0; i < frames; ++i) {
            Transform& t = runner.GetTransform();
            t.SetPosition(t.Position() + Vector3{0, 0, dz});
            Step();
        }
    }

    GameObject& runner;
    GameObject& gate;
    TriggerRecorder& runnerLog;
    TriggerRecorder& gateLog;
};

TEST_F(TriggerContacts, ReportedToBothObjectsOncePerOverlapStart) {
    Run(0.1f, 40);  // z 0 -> 4: touching from z = 4
    Run(0.1f, 30);  // through the gate and out beyond z = 6
    EXPECT_EQ(runnerLog.entered, Names{"Gate"});
    EXPECT_EQ(gateLog.entered, Names{"Runner"});
    Run(-0.1f, 70);  // back through: a new overlap start
    EXPECT_EQ(runnerLog.entered, (Names{"Gate", "Gate"}));
    EXPECT_EQ(gateLog.entered, (Names{"Runner", "Runner"}));
}

// Moves its object along z in scene time, as the runners do in their Update.
class ForwardMover : public Component {
  public:
    SIZEWAY_COMPONENT(ForwardMover, Component)
    float speed = 0;
    static void Describe(TypeBuilder<ForwardMover>&) {}

  protected:
    void Update() override {
        Transform& t = GetTransform();
        t.SetPosition(t.Position() + Vector3{0, 0, speed * GetScene().GetTime().DeltaTime()});
    }
};

// A slow device's frames (or one stall) must not carry a runner past a gate it would touch at
// 60 frames a second: the clock plays a long frame as at most its longest accepted frame, short
// enough that the fastest runner (8 units a second) moves less in one than the overlap of a
// gate one unit deep with a runner one unit across.
TEST_F(TriggerContacts, LongFramesDoNotCarryTheRunnerPastTheGate) {
    scene.GetTime().SetFixedDeltaTime(0.02f);
    runner.AddComponent<ForwardMover>().speed = 8;
    for (const float frame : {1.0f / 60.0f, 0.1f, 0.2f, 0.3f, 2.0f}) {
        // From several starts, so that no frame length lands the runner inside the gate by luck.
        for (float start = 0; start < 3; start += 0.25f) {
            SCOPED_TRACE(::testing::Message() << "frames of " << frame << " s from z " << start);
            runner.GetTransform().SetPosition({0, 1, start - 10});
            scene.RunFrame(1.0f / 60.0f);
            runnerLog.entered.clear();
            while (At(runner).z < 10) scene.RunFrame(frame);
            EXPECT_EQ(runnerLog.entered, Names{"Gate"});
        }
    }
}

TEST_F(TriggerContacts, RestingOverlapReportsOnlyOnce) {
    runner.GetTransform().SetPosition({0, 1, 5});
    Step(30);
    EXPECT_EQ(runnerLog.entered, Names{"Gate"});
    EXPECT_EQ(gateLog.entered, Names{"Runner"});
}

struct FilterCase {
    const char* name;
    std::function<void(TriggerContacts&)> setup;
    bool reported;
};

class TriggerFilters : public TriggerContacts, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(TriggerFilters, Respected) {
    GetParam().setup(*this);
    Run(0.1f, 60);
    EXPECT_EQ(gateLog.entered.size(), GetParam().reported ? 1u : 0u) << GetParam().name;
    EXPECT_EQ(runnerLog.entered.size(), GetParam().reported ? 1u : 0u) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    LayersAndFlags, TriggerFilters,
    ::testing::Values(
        FilterCase{"different layers that collide",
                   [](TriggerContacts& t) {
                       t.runner.SetLayer(8);
                       t.gate.SetLayer(9);
                   },
                   true},
        FilterCase{"ignored layer pair",
                   [](TriggerContacts& t) {
                       t.runner.SetLayer(8);
                       t.gate.SetLayer(9);
                       t.Physics().IgnoreLayerCollision(9, 8);
                   },
                   false},
        FilterCase{"ignored and switched on again",
                   [](TriggerContacts& t) {
                       t.runner.SetLayer(8);
                       t.gate.SetLayer(9);
                       t.Physics().IgnoreLayerCollision(8, 9);
                       t.Physics().IgnoreLayerCollision(8, 9, false);
                   },
                   true},
        FilterCase{"gate collider disabled",
                   [](TriggerContacts& t) { t.gate.GetComponent<Collider>()->SetEnabled(false); },
                   false},
        FilterCase{"runner collider disabled",
                   [](TriggerContacts& t) { t.runner.GetComponent<Collider>()->SetEnabled(false); },
                   false},
        FilterCase{"gate inactive", [](TriggerContacts& t) { t.gate.SetActive(false); }, false},
        FilterCase{"both triggers",
                   [](TriggerContacts& t) { t.gate.GetComponent<Collider>()->SetTrigger(true); },
                   true},
        FilterCase{"neither a trigger",
                   [](TriggerContacts& t) { t.runner.GetComponent<Collider>()->SetTrigger(false); },
                   false}),
    testing::CaseName());

// The runner stands still just short of the gate, long enough to rest (its shape is no longer
// re-read), then something changes without the runner's own Transform being written or with it:
// each change must reach the contacts as it would for a runner that never rested.
struct RestCase {
    const char* name;
    std::function<void(TriggerContacts&)> change;
    bool reported;
};

class RestingRunner : public TriggerContacts, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingRunner, WakesOnEveryChangeThatReachesItsShape) {
    runner.GetTransform().SetPosition({0, 1, 3.7f});
    Step(10);
    ASSERT_TRUE(gateLog.entered.empty());
    EXPECT_EQ(Physics().ShapesRefreshed(), 0u) << "a runner standing still is at rest";
    GetParam().change(*this);
    Step(2);
    EXPECT_EQ(gateLog.entered.size(), GetParam().reported ? 1u : 0u) << GetParam().name;
    EXPECT_EQ(runnerLog.entered.size(), GetParam().reported ? 1u : 0u) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingRunner,
    ::testing::Values(RestCase{"nothing changes", [](TriggerContacts&) {}, false},
                      RestCase{"moved into the gate",
                               [](TriggerContacts& t) {
                                   t.runner.GetTransform().SetPosition({0, 1, 4.2f});
                               },
                               true},
                      RestCase{"its capsule grows",
                               [](TriggerContacts& t) {
                                   t.runner.GetComponent<CapsuleCollider>()->SetRadius(1.5f);
                               },
                               true},
                      RestCase{
                          "its capsule's centre shifts",
                          [](TriggerContacts& t) {
                              t.runner.GetComponent<CapsuleCollider>()->SetCenter({0, 0, 0.8f});
                          },
                          true},
                      RestCase{"a parent carries it in",
                               [](TriggerContacts& t) {
                                   GameObject& carrier = t.scene.CreateObject("Carrier");
                                   t.runner.GetTransform().SetParent(&carrier.GetTransform());
                                   t.Step();
                                   carrier.GetTransform().SetPosition({0, 0, 0.5f});
                               },
                               true},
                      RestCase{"a new gate appears around it",
                               [](TriggerContacts& t) {
                                   GameObject& second = t.Box("Gate", {0, 1, 3.7f}, {4, 2, 1});
                                   // Its report stands in for the first gate's.
                                   second.AddComponent<TriggerRecorder>();
                                   t.gateLog.entered.push_back("Runner");
                               },
                               true},
                      RestCase{"the gate is synced to where it now stands",
                               [](TriggerContacts& t) {
                                   t.gate.GetTransform().SetPosition({0, 1, 3.7f});
                                   t.gate.GetComponent<Collider>()->SyncTransform();
                               },
                               true},
                      RestCase{"the gate is switched off, then the runner moves in",
                               [](TriggerContacts& t) {
                                   t.gate.SetActive(false);
                                   t.runner.GetTransform().SetPosition({0, 1, 4.2f});
                               },
                               false}),
    testing::CaseName());

TEST_F(TriggerContacts, ARestingOverlapGoesOnWithoutNewReports) {
    runner.GetTransform().SetPosition({0, 1, 5});
    Step(10);
    EXPECT_EQ(Physics().ShapesRefreshed(), 0u);
    // Leaving and coming back is a new overlap start, as for a runner that never rested.
    gate.GetComponent<Collider>()->SetEnabled(false);
    Step();
    gate.GetComponent<Collider>()->SetEnabled(true);
    Step(10);
    runner.GetTransform().SetPosition({0, 1, 9});
    Step();
    EXPECT_EQ(Physics().ShapesRefreshed(), 1u);
    runner.GetTransform().SetPosition({0, 1, 5});
    Step();
    EXPECT_EQ(gateLog.entered, (Names{"Runner", "Runner", "Runner"}));
    EXPECT_EQ(runnerLog.entered, (Names{"Gate", "Gate", "Gate"}));
}

TEST_F(TriggerContacts, ReenabledColliderReportsAgain) {
    runner.GetTransform().SetPosition({0, 1, 5});
    Step();
    gate.GetComponent<Collider>()->SetEnabled(false);
    Step();
    gate.GetComponent<Collider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(gateLog.entered, (Names{"Runner", "Runner"}));
}

// A listener that destroys and moves objects while contacts are being reported. It writes to a
// log outside the scene, since its object is gone after the frame.
class Wrecker : public Component {
  public:
    SIZEWAY_COMPONENT(Wrecker, Component)
    Names* hits = nullptr;
    void OnTriggerEnter(Collider& other) override {
        Component::OnTriggerEnter(other);
        hits->push_back(GetGameObject().Name() + "<-" + other.GetGameObject().Name());
        GetScene().Destroy(GetGameObject());
        other.GetTransform().SetPosition({0, 100, 0});
        GameObject& spawned = GetScene().CreateObject("Spawned");
        spawned.AddComponent<BoxCollider>().SetTrigger(true);
    }
};

TEST_F(TriggerContacts, ListenersMayDestroyAndMoveDuringReports) {
    Names hits;
    GameObject& second = Box("Second", {0, 1, 5}, {4, 2, 1});
    gate.AddComponent<Wrecker>().hits = &hits;
    second.AddComponent<Wrecker>().hits = &hits;
    runner.GetTransform().SetPosition({0, 1, 5});
    Step();
    // Both contacts were gathered before either listener ran, so both are reported.
    EXPECT_EQ(hits, (Names{"Gate<-Runner", "Second<-Runner"}));
    EXPECT_EQ(runnerLog.entered, (Names{"Gate", "Second"}));
    EXPECT_EQ(scene.Find("Gate"), nullptr);
    EXPECT_EQ(scene.Find("Second"), nullptr);
    runner.GetTransform().SetPosition({0, 1, 0});
    Step(3);
    // The spawned triggers sit at the origin, where the runner is now.
    EXPECT_EQ(runnerLog.entered, (Names{"Gate", "Second", "Spawned", "Spawned"}));
}

TEST_F(TriggerContacts, ColliderBelowABodyReportsToTheBodyObjectToo) {
    GameObject& limb = scene.CreateObject("Limb", &runner.GetTransform());
    auto& limbBox = limb.AddComponent<BoxCollider>();
    limbBox.SetTrigger(true);
    limbBox.SetCenter({0, 0, 2});
    auto& limbLog = limb.AddComponent<TriggerRecorder>();
    runner.GetComponent<Collider>()->SetEnabled(false);
    runner.GetTransform().SetPosition({0, 1, 3.2f});
    Step();
    EXPECT_EQ(limbLog.entered, Names{"Gate"});
    EXPECT_EQ(runnerLog.entered, Names{"Gate"});
    EXPECT_EQ(gateLog.entered, Names{"Limb"});
}

TEST_F(TriggerContacts, InstantiatedCopyRegistersItsColliders) {
    GameObject& copy = scene.Instantiate(gate, {0, 1, 20}, Quaternion::Identity());
    runner.GetTransform().SetPosition({0, 1, 20});
    Step();
    EXPECT_EQ(copy.GetComponent<TriggerRecorder>()->entered, Names{"Runner"});
    EXPECT_TRUE(gateLog.entered.empty());
}

TEST_F(TriggerContacts, StaticMovedRightAfterCreationIsPlacedWhereItEndsUp) {
    GameObject& late = Box("Late", {0, 1, 50}, {1, 1, 1});
    late.GetTransform().SetPosition({0, 1, 0});  // same frame, before any step
    auto& lateLog = late.AddComponent<TriggerRecorder>();
    Step();
    EXPECT_EQ(lateLog.entered, Names{"Runner"});
}

TEST_F(TriggerContacts, StaticMovedLaterNeedsSyncTransform) {
    Step();
    gate.GetTransform().SetPosition({0, 1, 0});
    Step();
    EXPECT_TRUE(gateLog.entered.empty()) << "static colliders are not re-read every step";
    gate.GetComponent<Collider>()->SyncTransform();
    Step();
    EXPECT_EQ(gateLog.entered, Names{"Runner"});
}

TEST_F(TriggerContacts, DestroyedColliderLeavesTheWorld) {
    std::size_t before = Physics().ColliderCount();
    scene.Destroy(gate);
    Step();
    EXPECT_EQ(Physics().ColliderCount(), before - 1);
    runner.GetTransform().SetPosition({0, 1, 5});
    Step();
    EXPECT_TRUE(runnerLog.entered.empty());
}

// A runner's statics are searched with room around it that reaches further the way it last
// went: whichever way it goes next, however far it leaps, it must meet every static it reaches,
// in order, as a search at every step would.
struct PathCase {
    const char* name;
    Vector3 start;
    std::vector<std::pair<Vector3, int>> moves;  // a move per step, for that many steps
    Names entered;
};

class RunnerPath : public PhysicsFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(RunnerPath, MeetsEveryStaticItReachesInOrder) {
    // A row of gates along z, and a stack of shelves along y further on.
    for (int i = 0; i < 4; ++i) {
        Box("Gate" + std::to_string(i), {3, 1, 2.0f * i + 1}, {1, 1, 0.5f})
            .GetComponent<Collider>()
            ->SetTrigger(true);
    }
    for (int j = 0; j < 3; ++j) {
        Box("Shelf" + std::to_string(j), {3, 16 - 5.0f * j, 20}, {1, 0.5f, 1})
            .GetComponent<Collider>()
            ->SetTrigger(true);
    }
    GameObject& runner = Box("Runner", GetParam().start, {1, 1, 1});
    runner.AddComponent<Rigidbody>().SetKinematic(true);
    runner.GetComponent<Collider>()->SetTrigger(true);
    auto& log = runner.AddComponent<TriggerRecorder>();
    Step();
    for (const auto& [move, steps] : GetParam().moves) {
        for (int i = 0; i < steps; ++i) {
            Transform& t = runner.GetTransform();
            t.SetPosition(t.Position() + move);
            Step();
        }
    }
    EXPECT_EQ(log.entered, GetParam().entered);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RunnerPath,
    ::testing::Values(
        PathCase{"Forward", {3, 1, -3}, {{{0, 0, 0.5f}, 24}}, {"Gate0", "Gate1", "Gate2", "Gate3"}},
        PathCase{"TurnsBack",
                 {3, 1, -3},
                 {{{0, 0, 0.5f}, 24}, {{0, 0, -0.5f}, 24}},
                 {"Gate0", "Gate1", "Gate2", "Gate3", "Gate3", "Gate2", "Gate1", "Gate0"}},
        PathCase{"LeapsBackToTheStart",
                 {3, 1, -3},
                 {{{0, 0, 0.5f}, 24}, {{0, 0, -12}, 1}, {{0, 0, 0.5f}, 24}},
                 {"Gate0", "Gate1", "Gate2", "Gate3", "Gate0", "Gate1", "Gate2", "Gate3"}},
        PathCase{"LeapsOntoAShelf",
                 {3, 1, -3},
                 {{{0, 0, 0.5f}, 4}, {{0, 10, 21}, 1}, {{0, -0.5f, 0}, 3}},
                 {"Shelf1"}},
        PathCase{"FallsAndRises",
                 {3, 21, 20},
                 {{{0, -0.5f, 0}, 50}, {{0, 0.5f, 0}, 50}},
                 {"Shelf0", "Shelf1", "Shelf2", "Shelf2", "Shelf1", "Shelf0"}}),
    testing::CaseName());

TEST(PhysicsLayers, NamesMapToNumbers) {
    Scene scene;
    PhysicsWorld& physics = scene.Physics();
    EXPECT_EQ(physics.NameToLayer("Default"), 0);
    EXPECT_EQ(physics.LayerToName(5), "UI");
    EXPECT_EQ(physics.NameToLayer("Runner"), -1);
    physics.SetLayerName(8, "Runner");
    EXPECT_EQ(physics.NameToLayer("Runner"), 8);
    EXPECT_EQ(physics.LayerToName(8), "Runner");
    EXPECT_EQ(physics.LayerToName(40), "");
    EXPECT_FALSE(physics.LayersCollide(0, 32));
}

// Two kinematic bodies resting against each other: their trigger pair is carried from step to
// step without a new search. Every change that reaches the pair must end or restart it as it
// would between two bodies that never rested.
struct RestingPairCase {
    const char* name;
    std::function<void(TriggerContacts&, GameObject& post)> change;
    long reports;  // of the post (or its copy) to the runner, counting the first one
};

class RestingPair : public TriggerContacts,
                    public ::testing::WithParamInterface<RestingPairCase> {};

TEST_P(RestingPair, EndsAndRestartsAsWithoutRest) {
    GameObject& post = Box("Post", {0, 1, 5}, {1, 2, 1});
    post.AddComponent<Rigidbody>().SetKinematic(true);
    auto& postLog = post.AddComponent<TriggerRecorder>();
    runner.GetTransform().SetPosition({0, 1, 5});
    Step(10);
    auto postsMet = [&] {
        return std::count_if(runnerLog.entered.begin(), runnerLog.entered.end(),
                             [](const std::string& name) { return name.starts_with("Post"); });
    };
    ASSERT_EQ(postLog.entered.size(), 1u);
    ASSERT_EQ(postsMet(), 1);
    GetParam().change(*this, post);
    Step(3);
    EXPECT_EQ(postsMet(), GetParam().reports) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingPair,
    ::testing::Values(
        RestingPairCase{"nothing changes", [](TriggerContacts&, GameObject&) {}, 1},
        RestingPairCase{"the post is switched off for a step",
                        [](TriggerContacts& t, GameObject& post) {
                            post.SetActive(false);
                            t.Step();
                            post.SetActive(true);
                        },
                        2},
        RestingPairCase{"the runner's collider is disabled for a step",
                        [](TriggerContacts& t, GameObject&) {
                            t.runner.GetComponent<Collider>()->SetEnabled(false);
                            t.Step();
                            t.runner.GetComponent<Collider>()->SetEnabled(true);
                        },
                        2},
        RestingPairCase{"their layers stop colliding for a step",
                        [](TriggerContacts& t, GameObject&) {
                            t.Physics().IgnoreLayerCollision(0, 0);
                            t.Step();
                            t.Physics().IgnoreLayerCollision(0, 0, false);
                        },
                        2},
        RestingPairCase{"the post moves to a layer that ignores the runner's and back",
                        [](TriggerContacts& t, GameObject& post) {
                            t.Physics().IgnoreLayerCollision(0, 9);
                            t.Step();
                            post.SetLayer(9);
                            t.Step();
                            post.SetLayer(0);
                        },
                        2},
        RestingPairCase{"both become solid, then the runner a trigger again",
                        [](TriggerContacts& t, GameObject&) {
                            t.runner.GetComponent<Collider>()->SetTrigger(false);
                            t.Step();
                            t.runner.GetComponent<Collider>()->SetTrigger(true);
                        },
                        2},
        RestingPairCase{
            "the post is replaced by a copy in the same place",
            [](TriggerContacts& t, GameObject& post) {
                GameObject& copy = t.scene.Instantiate(post, {0, 1, 5}, Quaternion::Identity());
                t.scene.Destroy(post);
                t.Step();
                EXPECT_EQ(copy.GetComponent<TriggerRecorder>()->entered.size(), 1u);
            },
            2},
        RestingPairCase{"the post is destroyed",
                        [](TriggerContacts& t, GameObject& post) {
                            t.scene.Destroy(post);
                            t.Step();
                        },
                        1},
        RestingPairCase{"the post's body is removed, so it stands as a static",
                        [](TriggerContacts& t, GameObject& post) {
                            t.scene.Destroy(*post.GetComponent<Rigidbody>());
                            t.Step();
                        },
                        1}),
    testing::CaseName());

// The runner rests inside the gate, so their pair is carried from step to step without testing
// the gate again. Every change to the gate (or to the statics at all) must end or restart the
// pair as it would for a runner that never rested.
struct RestingInGateCase {
    const char* name;
    std::function<void(TriggerContacts&)> change;
    std::size_t reports;  // the runner's, counting the first one
};

class RestingInGate : public TriggerContacts,
                      public ::testing::WithParamInterface<RestingInGateCase> {};

TEST_P(RestingInGate, EndsAndRestartsAsWithoutRest) {
    runner.GetTransform().SetPosition({0, 1, 5});
    Step(10);
    ASSERT_EQ(runnerLog.entered, (Names{"Gate"}));
    GetParam().change(*this);
    Step(3);
    EXPECT_EQ(runnerLog.entered.size(), GetParam().reports) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingInGate,
    ::testing::Values(RestingInGateCase{"nothing changes", [](TriggerContacts&) {}, 1},
                      RestingInGateCase{"the gate is switched off for a step",
                                        [](TriggerContacts& t) {
                                            t.gate.SetActive(false);
                                            t.Step();
                                            t.gate.SetActive(true);
                                        },
                                        2},
                      RestingInGateCase{"the gate's parent is hidden for a step",
                                        [](TriggerContacts& t) {
                                            GameObject& holder = t.scene.CreateObject("Holder");
                                            t.gate.GetTransform().SetParent(&holder.GetTransform());
                                            t.Step();
                                            holder.SetActive(false);
                                            t.Step();
                                            holder.SetActive(true);
                                        },
                                        2},
                      RestingInGateCase{"the gate's collider is disabled for a step",
                                        [](TriggerContacts& t) {
                                            t.gate.GetComponent<Collider>()->SetEnabled(false);
                                            t.Step();
                                            t.gate.GetComponent<Collider>()->SetEnabled(true);
                                        },
                                        2},
                      RestingInGateCase{
                          "the gate moves to a layer that ignores the runner's for a step",
                          [](TriggerContacts& t) {
                              t.Physics().IgnoreLayerCollision(0, 9);
                              t.Step();
                              t.gate.SetLayer(9);
                              t.Step();
                              t.gate.SetLayer(0);
                          },
                          2},
                      RestingInGateCase{"a second gate appears around the runner",
                                        [](TriggerContacts& t) {
                                            t.Box("Gate", {0, 1, 5}, {4, 2, 1});
                                        },
                                        2},
                      RestingInGateCase{"the gate is destroyed",
                                        [](TriggerContacts& t) { t.scene.Destroy(t.gate); }, 1}),
    testing::CaseName());

// A wall of touching kinematic triggers, as the road's brick walls are: the bricks' own pairs
// are reported once, when the wall appears, and a runner passing through meets each brick once.
TEST_F(TriggerContacts, RestingWallReportsItsOwnPairsOnceAndMeetsTheRunner) {
    std::vector<TriggerRecorder*> logs;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            GameObject& brick =
                Box("Brick", {-1.5f + static_cast<float>(column), 0.5f + row, 10}, {1, 1, 0.5f});
            brick.AddComponent<Rigidbody>().SetKinematic(true);
            brick.GetComponent<Collider>()->SetTrigger(true);
            logs.push_back(&brick.AddComponent<TriggerRecorder>());
        }
    }
    Step(5);
    auto bricksMet = [&](std::size_t brick) {
        return std::count(logs[brick]->entered.begin(), logs[brick]->entered.end(), "Brick");
    };
    // Touching faces count as meeting: a corner brick has three neighbours, an inner one eight.
    EXPECT_EQ(bricksMet(0), 3);
    EXPECT_EQ(bricksMet(5), 8);
    Run(0.2f, 100);  // z 0 -> 20, through the wall's first column at x -1.5 .. -0.5
    Step(5);
    EXPECT_EQ(bricksMet(0), 3) << "resting neighbours are not reported again";
    EXPECT_EQ(bricksMet(5), 8);
    for (std::size_t brick = 0; brick < logs.size(); ++brick) {
        const auto runnerMet =
            std::count(logs[brick]->entered.begin(), logs[brick]->entered.end(), "Runner");
        // The runner (radius 0.5 at x = 0, from y 0 to 2) reaches the two inner columns' lower
        // two rows.
        const std::size_t column = brick % 4, row = brick / 4;
        const bool reached = (column == 1 || column == 2) && row < 2;
        EXPECT_EQ(runnerMet, reached ? 1 : 0) << "brick " << brick;
    }
}

}  // namespace
}  // namespace sizeway
