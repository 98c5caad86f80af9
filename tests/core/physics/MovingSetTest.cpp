#include <functional>
#include <limits>

#include "support/AllocationCounter.h"
#include "support/CaseName.h"
#include "support/PhysicsFixture.h"

namespace sizeway {
namespace {

using testing::PhysicsFixture;
using testing::TriggerRecorder;
using Names = std::vector<std::string>;

// Two kinematic trigger bricks that overlap, as a wall's neighbours do, and come to rest.
class RestingBricks : public PhysicsFixture {
  public:
    using PhysicsFixture::Physics;
    using PhysicsFixture::scene;
    using PhysicsFixture::Step;

    RestingBricks()
        : first(Brick("First", {0, 1, 0})),
          second(Brick("Second", {0, 1, 0.9f})),
          secondLog(second.AddComponent<TriggerRecorder>()) {}

    GameObject& Brick(const std::string& name, Vector3 position) {
        GameObject& brick = Box(name, position, {1, 1, 1});
        brick.AddComponent<Rigidbody>().SetKinematic(true);
        brick.GetComponent<Collider>()->SetTrigger(true);
        return brick;
    }

    GameObject& first;
    GameObject& second;
    TriggerRecorder& secondLog;
};

TEST_F(RestingBricks, MeetOnceAndThenCostNothing) {
    Step(3);
    EXPECT_EQ(secondLog.entered, Names{"First"});
    EXPECT_EQ(Physics().AwakeColliderCount(), 0u);
    EXPECT_EQ(Physics().MovingColliderCount(), 2u);
    Step(20);
    EXPECT_EQ(secondLog.entered, Names{"First"}) << "a carried pair is never new";
}

// A change to the first brick once both rest: the world must hear of it, look at the brick
// again, report what a world without rest would, and let it rest again.
struct NoticeCase {
    const char* name;
    std::function<void(RestingBricks&)> change;
    Names reported;     // by the second brick, after its first report
    std::size_t awake;  // colliders the step after the change looked at
};

class RestingBrickNotice : public RestingBricks,
                           public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(RestingBrickNotice, WakesItForOneLookAndReportsAsWithoutRest) {
    Step(3);
    ASSERT_EQ(Physics().AwakeColliderCount(), 0u);
    secondLog.entered.clear();
    GetParam().change(*this);
    Step();
    EXPECT_EQ(Physics().AwakeColliderCount(), GetParam().awake) << GetParam().name;
    Step(3);
    EXPECT_EQ(secondLog.entered, GetParam().reported) << GetParam().name;
    EXPECT_EQ(Physics().AwakeColliderCount(), 0u) << GetParam().name << ": it rests again";
}

void MoveFirst(RestingBricks& t, Vector3 position) {
    t.first.GetTransform().SetPosition(position);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingBrickNotice,
    ::testing::Values(NoticeCase{"nothing changes", [](RestingBricks&) {}, {}, 0},
                      NoticeCase{"moved within the overlap",
                                 [](RestingBricks& t) {
                                     MoveFirst(t, {0, 1, 0.1f});
                                 },
                                 {},
                                 1},
                      NoticeCase{"moved away and back",
                                 [](RestingBricks& t) {
                                     MoveFirst(t, {0, 1, -5});
                                     t.Step();
                                     MoveFirst(t, {0, 1, 0});
                                 },
                                 {"First"},
                                 1},
                      NoticeCase{"carried away by a parent and back",
                                 [](RestingBricks& t) {
                                     GameObject& carrier = t.scene.CreateObject("Carrier");
                                     t.first.GetTransform().SetParent(&carrier.GetTransform());
                                     t.Step(3);
                                     carrier.GetTransform().SetPosition({0, 0, -5});
                                     t.Step();
                                     carrier.GetTransform().SetPosition({0, 0, 0});
                                 },
                                 {"First"},
                                 1},
                      NoticeCase{"its collider disabled and enabled",
                                 [](RestingBricks& t) {
                                     t.first.GetComponent<Collider>()->SetEnabled(false);
                                     t.Step();
                                     t.first.GetComponent<Collider>()->SetEnabled(true);
                                 },
                                 {"First"},
                                 1},
                      NoticeCase{"hidden and shown",
                                 [](RestingBricks& t) {
                                     t.first.SetActive(false);
                                     t.Step();
                                     t.first.SetActive(true);
                                 },
                                 {"First"},
                                 1},
                      NoticeCase{"put on an ignored layer and back",
                                 [](RestingBricks& t) {
                                     t.Physics().IgnoreLayerCollision(0, 8);
                                     t.first.SetLayer(8);
                                     t.Step();
                                     t.first.SetLayer(0);
                                 },
                                 {"First"},
                                 1},
                      NoticeCase{"its box shrinks off the other and grows back",
                                 [](RestingBricks& t) {
                                     auto* box = t.first.GetComponent<BoxCollider>();
                                     box->SetSize({0.5f, 0.5f, 0.5f});
                                     t.Step();
                                     box->SetSize({1, 1, 1});
                                 },
                                 {"First"},
                                 1}),
    testing::CaseName());

// Destroys the object it is on when a trigger reaches it, during the step's reports.
class SelfDestroyer : public Component {
  public:
    SIZEWAY_COMPONENT(SelfDestroyer, Component)
    void OnTriggerEnter(Collider& other) override {
        Component::OnTriggerEnter(other);
        GetScene().Destroy(GetGameObject());
    }
};

TEST_F(RestingBricks, OneDestroyedDuringAStepLeavesTheOtherResting) {
    Step(3);
    first.AddComponent<SelfDestroyer>();
    GameObject& ball = Brick("Ball", {0, 1, -5});
    auto& ballLog = ball.AddComponent<TriggerRecorder>();
    Step();
    // The ball rolls into the first brick, which goes in the same frame; its carried pair with
    // the second brick must go with it.
    ball.GetTransform().SetPosition({0, 1, -0.6f});
    Step();
    EXPECT_EQ(ballLog.entered, Names{"First"});
    EXPECT_EQ(scene.Find("First"), nullptr);
    Step(3);
    EXPECT_EQ(Physics().MovingColliderCount(), 2u);
    EXPECT_EQ(Physics().AwakeColliderCount(), 0u);
    ball.GetTransform().SetPosition({0, 1, 0.2f});
    Step();
    EXPECT_EQ(ballLog.entered, (Names{"First", "Second"}));
    EXPECT_EQ(secondLog.entered, (Names{"First", "Ball"}));
}

TEST_F(RestingBricks, OneAtANonNumberLeavesWithoutTakingAnotherOut) {
    // A brick placed at a coordinate that is not a number has no place in the sweep order; when
    // it goes, the resting ones that do must stay where they are.
    GameObject& lost = Brick("Lost", {0, 1, std::numeric_limits<float>::quiet_NaN()});
    Step(3);
    ASSERT_EQ(Physics().AwakeColliderCount(), 0u);
    scene.Destroy(lost);
    Step();
    GameObject& ball = Brick("Ball", {0, 1, -5});
    auto& ballLog = ball.AddComponent<TriggerRecorder>();
    Step();
    ball.GetTransform().SetPosition({0, 1, -0.8f});
    Step();
    EXPECT_EQ(ballLog.entered, Names{"First"});
    EXPECT_EQ(Physics().MovingColliderCount(), 3u);
}

TEST_F(RestingBricks, AnAwakeColliderMeetsOnlyTheRestingOnesItReaches) {
    // A runner passes along a row of resting bricks: each is met once, when it is reached, and
    // the ones behind stay at rest.
    for (int i = 0; i < 8; ++i) Brick("Row" + std::to_string(i), {3, 1, 2.0f * i});
    GameObject& runner = Brick("Runner", {3, 1, -3});
    auto& runnerLog = runner.AddComponent<TriggerRecorder>();
    Step(3);
    for (int step = 1; step <= 40; ++step) {
        runner.GetTransform().SetPosition({3, 1, -3 + 0.5f * step});
        Step();
        EXPECT_EQ(Physics().AwakeColliderCount(), 1u) << "step " << step;
    }
    EXPECT_EQ(runnerLog.entered,
              (Names{"Row0", "Row1", "Row2", "Row3", "Row4", "Row5", "Row6", "Row7"}));
}

// Each race builds its runners again: a runner made after one that was removed takes over the
// room the first one's bookkeeping had grown to, so its steps along the same road allocate
// nothing.
TEST_F(RestingBricks, ARunnerMadeAgainStepsWithoutAllocating) {
    for (int i = 0; i < 40; ++i) Box("Floor" + std::to_string(i), {6, 0, 0.5f * i}, {1, 1, 1});
    const auto run = [this](const std::string& name) {
        GameObject& runner = Brick(name, {6, 1, -3});
        Step();
        const uint64_t before = testing::AllocationCount();
        for (int step = 1; step <= 50; ++step) {
            runner.GetTransform().SetPosition({6, 1, -3 + 0.5f * step});
            Step();
        }
        const uint64_t made = testing::AllocationCount() - before;
        scene.Destroy(runner);
        Step();
        return made;
    };
    run("First");
    EXPECT_EQ(run("Second"), 0u);
}

}  // namespace
}  // namespace sizeway
