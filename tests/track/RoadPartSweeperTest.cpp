#include "track/RoadPartSweeper.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TrackFixture.h"
#include "track/RoadMaster.h"

namespace sizeway::testing {
namespace {

constexpr float kSweeperDepth = 1;

class RoadPartSweeperTest : public TrackFixture {
  protected:
    /// Makes `object` a road part with a trigger along its length; `reach` = +1 builds it forward
    /// from its origin, -1 backwards (an endless-road part, placed by its far end). A solid stub in
    /// its middle means every contact with it reports two of its colliders at once.
    RoadPart& Part(GameObject& object, float length, float reach = 1) {
        auto& part = object.AddComponent<RoadPart>();
        part.roadLength = length;
        auto& trigger = object.AddComponent<BoxCollider>();
        trigger.SetTrigger(true);
        trigger.SetSize({3, 3, length});
        trigger.SetCenter({0, 1.5f, reach * length / 2});
        GameObject& stub = scene.CreateObject(object.Name() + " stub", &object.GetTransform());
        stub.GetTransform().SetLocalPosition({0, 0.5f, reach * length / 2});
        stub.AddComponent<BoxCollider>();
        part.stubObj = &stub;
        return part;
    }
    RoadPart& PartAt(const std::string& name, float z, float length = 10) {
        GameObject& object = scene.CreateObject(name);
        object.GetTransform().SetPosition({0, 0, z});
        return Part(object, length);
    }
    GameObject& PartTemplate(const std::string& name, float length, RoadPartType type) {
        GameObject& templ = scene.CreateTemplate(name);
        Part(templ, length, -1).roadPartType = type;
        return templ;
    }

    GameObject& Runner(float z) {
        GameObject& runner = scene.CreateObject("Runner");
        runner.GetTransform().SetPosition({0, 0, z});
        return runner;
    }
    /// A sweeper at `at` as a scene lays one out: a thin trigger box on a kinematic body.
    RoadPartSweeper& Sweeper(GameObject* target, Vector3 at, float distance = 12) {
        GameObject& object = scene.CreateObject("Sweeper");
        object.GetTransform().SetPosition(at);
        auto& trigger = object.AddComponent<BoxCollider>();
        trigger.SetTrigger(true);
        trigger.SetSize({4, 4, kSweeperDepth});
        auto& body = object.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        body.useGravity = false;
        auto& sweeper = object.AddComponent<RoadPartSweeper>();
        if (target) sweeper.target = &target->GetTransform();
        sweeper.distanceBehind = distance;
        return sweeper;
    }

    /// Counts every Kill of `part` (the object's, across reuses by the pool).
    void CountKills(RoadPart& part) {
        part.killRoadPartEvent.AddListener([this](RoadPart* killed) { ++kills[killed]; });
    }
    /// Moves `runner` forward at `speed` units a second for `frames` frames.
    void RunFor(GameObject& runner, float speed, int frames) {
        Transform& transform = runner.GetTransform();
        for (int i = 0; i < frames; ++i) {
            transform.SetPosition(transform.Position() + Vector3{0, 0, speed * kFrame});
            Step();
        }
    }

    std::map<const RoadPart*, int> kills;
};

TEST_F(RoadPartSweeperTest, KillsEachPartItReachesOnceAndNothingAhead) {
    std::vector<RoadPart*> parts;
    for (int i = 0; i < 5; ++i) {
        parts.push_back(&PartAt("Part " + std::to_string(i), 10.0f * static_cast<float>(i)));
        CountKills(*parts.back());
    }
    // A part whose collider sits on a child only, and a collider that belongs to no part.
    GameObject& nested = scene.CreateObject("Nested");
    nested.GetTransform().SetPosition({0, 0, 14});
    auto& nestedPart = nested.AddComponent<RoadPart>();
    CountKills(nestedPart);
    Box("Nested body", {0, 0, 14}, {1, 1, 1}).GetTransform().SetParent(&nested.GetTransform());
    Box("Sign", {0, 0, 8}, {1, 1, 1});

    GameObject& runner = Runner(-3);
    auto& sweeper = Sweeper(&runner, {0, 1, -15}, 12);
    RunFor(runner, 10, 210);  // the runner reaches 32, the sweeper's front 20.5

    EXPECT_EQ(kills[parts[0]], 1);
    EXPECT_EQ(kills[parts[1]], 1);
    EXPECT_EQ(kills[&nestedPart], 1);
    EXPECT_EQ(kills[parts[2]], 1);
    EXPECT_EQ(kills[parts[3]], 0);
    EXPECT_EQ(kills[parts[4]], 0);
    EXPECT_EQ(sweeper.SweptCount(), 4);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RoadPartSweeperTest, RidesBehindItsTargetAlongZAndKeepsItsOwnXAndY) {
    GameObject& runner = Runner(40);
    runner.GetTransform().SetPosition({3, 2, 40});
    auto& sweeper = Sweeper(&runner, {-1, 0.5f, 0}, 16);
    Transform& placed = sweeper.GetTransform();
    for (float z : {40.0f, 41.5f, 90.0f, 30.0f}) {
        runner.GetTransform().SetPosition({3, 2, z});
        Step();
        EXPECT_EQ(placed.Position(), (Vector3{-1, 0.5f, z - 16})) << "runner at " << z;
    }
    // Once the runner is gone the sweeper stays where it was.
    scene.Destroy(runner);
    Step(3);
    EXPECT_EQ(placed.Position(), (Vector3{-1, 0.5f, 14}));
}

TEST_F(RoadPartSweeperTest, WithoutATargetItStaysWhereItIsAndSweepsWhatItTouches) {
    RoadPart& under = PartAt("Under", 0);
    RoadPart& ahead = PartAt("Ahead", 10);
    CountKills(under);
    CountKills(ahead);
    auto& sweeper = Sweeper(nullptr, {0, 1, 5});
    Step(30);
    EXPECT_EQ(sweeper.GetTransform().Position(), (Vector3{0, 1, 5}));
    EXPECT_EQ(kills[&under], 1);
    EXPECT_EQ(kills[&ahead], 0);
}

TEST_F(RoadPartSweeperTest, ACopyTakesItsPlaceBeforeTheFirstPhysicsStep) {
    // Made where a part lies, the copy must not sweep it in the frame before its first Update.
    RoadPart& start = PartAt("Start", 0);
    CountKills(start);
    GameObject& runner = Runner(30);
    GameObject& templ = scene.CreateTemplate("Sweeper template");
    templ.AddComponent<BoxCollider>().SetTrigger(true);
    templ.AddComponent<Rigidbody>().SetKinematic(true);
    templ.AddComponent<RoadPartSweeper>().target = &runner.GetTransform();
    GameObject& copy = scene.Instantiate(templ, {0, 1, 5}, Quaternion::Identity());
    EXPECT_FLOAT_EQ(copy.GetTransform().Position().z, 30 - 16);
    Step();
    EXPECT_EQ(kills[&start], 0);
}

// With the pool on, the first kill lays the very same object again at the far end within the
// contact; without it the part waits for its destroy at the end of the frame. Either way the
// contact's other colliders of that part must not kill it again.
class SweptRoadTest : public RoadPartSweeperTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SweptRoadTest, EachPartIsKilledOnceThoughSeveralOfItsCollidersTouch) {
    GameObject& templ = PartTemplate("Road", 10, RoadPartType::Empty);
    auto& road = scene.CreateObject("Endless").AddComponent<RoadMaster>();
    road.roadPartTemplates.emplace_back(&templ);
    road.usePoolForRoadParts = GetParam();
    road._startBoardParts = 4;
    road.Create();  // parts from -16 to -6, -6 to 4, ...
    for (const Handle<RoadPart>& part : road._roadParts) CountKills(*part);
    RoadPart* first = road._roadParts[0].Get();

    Sweeper(nullptr, {0, 1, -11});  // over the first part's stub
    Step(2);
    EXPECT_EQ(kills[first], 1);
    ASSERT_EQ(road._roadParts.size(), 4u);
    EXPECT_FLOAT_EQ(road._roadParts.back()->GetLocalPos().z, 34);
    if (GetParam()) {
        EXPECT_EQ(road._roadParts.back().Get(), first);  // the same object, laid again
    }
}

TEST_P(SweptRoadTest, TheRoadKeepsItsPartsEndToEndAheadOfTheSweeper) {
    struct Kind {
        const char* name;
        float length;
        RoadPartType type;
    };
    const Kind kinds[] = {{"Plain", 12, RoadPartType::Empty},
                          {"Short", 7.5f, RoadPartType::Empty},
                          {"Wall", 10, RoadPartType::BrickWall},
                          {"Hammer", 14, RoadPartType::Hammer}};
    auto& road = scene.CreateObject("Endless").AddComponent<RoadMaster>();
    for (const Kind& kind : kinds) {
        road.roadPartTemplates.emplace_back(&PartTemplate(kind.name, kind.length, kind.type));
    }
    road.usePoolForRoadParts = GetParam();
    road._startBoardParts = 8;
    road.Run();
    GameObject& runner = Runner(0);
    auto& sweeper = Sweeper(&runner, {0, 1, -16}, 16);

    for (int second = 1; second <= 10; ++second) {
        RunFor(runner, 20, 60);
        ASSERT_EQ(road._roadParts.size(), 8u) << "after " << second << " s";
        const RoadPart& first = *road._roadParts.front();
        const float start = first.GetLocalPos().z - first.roadLength;
        const float sweeperFront = sweeper.GetTransform().Position().z + kSweeperDepth / 2;
        EXPECT_GT(start, sweeperFront - 20 * kFrame * 2) << "a part was left behind";
        EXPECT_LE(start, runner.GetTransform().Position().z) << "the runner's part was swept";
        for (std::size_t i = 1; i < road._roadParts.size(); ++i) {
            const RoadPart& part = *road._roadParts[i];
            EXPECT_FLOAT_EQ(part.GetLocalPos().z,
                            road._roadParts[i - 1]->GetLocalPos().z + part.roadLength);
        }
    }
    // 200 units of running over parts at most 14 long.
    EXPECT_GE(sweeper.SweptCount(), 200 / 14);
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Pool, SweptRoadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Pooled" : "Made";
                         });

}  // namespace
}  // namespace sizeway::testing
