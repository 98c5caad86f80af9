// Thirty minutes of endless play on a scene description (data/endless_road.json) loaded through
// the scene loader: a runner stand-in runs at a steady pace, a RoadPartSweeper behind it kills
// through physics contacts the parts the runner has left, and the road master lays new ones at
// the far end, from the pool or made anew. Once a second of game time the road, the pool and the
// scene are checked for drift: a lost or doubled part, a leaked item or object, a pool that keeps
// making objects, a gap in the road, a sweeper that falls behind or runs ahead of the runner.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/load/SceneLoader.h"
#include "core/object/Scene.h"
#include "core/object/Transform.h"
#include "core/object/TypeInfo.h"
#include "core/reflect/Reflection.h"
#include "game/GameRegistry.h"
#include "support/SceneFixture.h"
#include "track/CollectableItem.h"
#include "track/RoadMaster.h"
#include "track/RoadPartSweeper.h"
#include "track/pool/ObjectPool.h"
#include "track/pool/PoolMember.h"

namespace sizeway {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kSeconds = 30 * 60;
constexpr float kRunnerSpeed = 20;     // as in the scene description
constexpr float kLongestPart = 14;     // the Hammer
constexpr float kShortestPart = 9.5f;  // the Short plain part
constexpr float kSweeperDepth = 1;     // its trigger's length along z

/// Stands in for a runner: moves its object forward at a steady pace, without physics.
class SteadyRunner : public Component {
  public:
    SIZEWAY_COMPONENT(SteadyRunner, Component)

    /// Units per second along z.
    float speed = 1;

    static void Describe(TypeBuilder<SteadyRunner>& type) {
        type.Field("speed", &SteadyRunner::speed);
    }

  protected:
    void Awake() override {
        Component::Awake();
        _z = GetTransform().Position().z;
    }
    // Summed in double: 108,000 float additions of a third would fall short by a fraction.
    void Update() override {
        Component::Update();
        _z += static_cast<double>(speed) * GetScene().GetTime().DeltaTime();
        Vector3 position = GetTransform().Position();
        position.z = static_cast<float>(_z);
        GetTransform().SetPosition(position);
    }

  private:
    double _z = 0;
};

std::size_t SubtreeSize(const GameObject& object) {
    return object.GetComponentsInChildren<Transform>(true).size();
}

// Run once with the pool, as the scene describes it, and once with parts made and destroyed.
class EndlessRoadSoakTest : public testing::SceneFixture,
                            public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ObjectPool::Clear();
        TypeRegistry types;
        RegisterAllTypes(types);
        types.Add(SteadyRunner::StaticType());
        SceneLoader loader(types);
        const auto file = std::filesystem::path(__FILE__).parent_path() / "data/endless_road.json";
        std::vector<std::string> errors;
        ASSERT_TRUE(loader.LoadFile(scene, file, errors)) << errors.front();
        if (!GetParam()) {
            std::string error;
            ASSERT_TRUE(loader.ApplyOverride(scene, "Track.usePoolForRoadParts=false", error))
                << error;
        }
        road = scene.Find("Track")->GetComponent<RoadMaster>();
        sweeper = scene.Find("Sweeper")->GetComponent<RoadPartSweeper>();
        runner = &scene.Find("Runner")->GetTransform();
        ASSERT_TRUE(road && sweeper && runner);
        loadedObjects = scene.ObjectCount();
        road->Run();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        ObjectPool::Clear();
    }

    /// Every road part in the scene, on the road or hidden in the pool.
    std::vector<RoadPart*> AllParts() const {
        std::vector<RoadPart*> parts;
        for (Transform* root : scene.Roots())
            root->GetGameObject().GetComponentsInChildren(parts, true);
        return parts;
    }
    bool OnRoad(const RoadPart* part) const {
        return std::any_of(road->_roadParts.begin(), road->_roadParts.end(),
                           [&](const Handle<RoadPart>& h) { return h.Get() == part; });
    }

    void CheckRoad() {
        const std::vector<Handle<RoadPart>>& laid = road->_roadParts;
        ASSERT_EQ(laid.size(), StartParts());
        for (std::size_t i = 0; i < laid.size(); ++i) {
            ASSERT_TRUE(laid[i]) << "part " << i << " is gone";
            ASSERT_TRUE(laid[i]->GetGameObject().ActiveInHierarchy()) << "part " << i;
            // The road master is its only code listener, however often the object was reused.
            EXPECT_EQ(laid[i]->killRoadPartEvent.ListenerCount(), 1) << "part " << i;
            if (i == 0) continue;
            EXPECT_FLOAT_EQ(laid[i]->GetLocalPos().z,
                            laid[i - 1]->GetLocalPos().z + laid[i]->roadLength)
                << "part " << i << " does not follow the one before";
        }
        const float start = laid.front()->GetLocalPos().z - laid.front()->roadLength;
        const float sweeperFront = sweeper->GetTransform().Position().z + kSweeperDepth / 2;
        // Physics sees where the sweeper was one or two frames ago.
        EXPECT_GT(start, sweeperFront - 2 * kRunnerSpeed / kFramesPerSecond)
            << "the sweeper passed a part without killing it";
        EXPECT_LE(start, runner->Position().z) << "the part under the runner was killed";
    }

    void CheckScene() {
        const std::vector<RoadPart*> parts = AllParts();
        std::size_t active = 0;
        std::size_t partObjects = 0;
        for (const RoadPart* part : parts) {
            const bool shown = part->GetGameObject().ActiveInHierarchy();
            active += shown;
            EXPECT_EQ(shown, OnRoad(part)) << part->GetGameObject().Name();
            partObjects += SubtreeSize(part->GetGameObject());
        }
        EXPECT_EQ(active, StartParts());
        if (GetParam()) {
            CheckPools(parts.size());
        } else {
            EXPECT_EQ(parts.size(), StartParts()) << "killed parts are destroyed";
        }

        // Items live only on the parts now on the road, at most one each: a killed part's item
        // is destroyed with it, none is left loose.
        std::map<const RoadPart*, int> itemsOn;
        for (Transform* root : scene.Roots()) {
            for (CollectableItem* item :
                 root->GetGameObject().GetComponentsInChildren<CollectableItem>(true)) {
                const RoadPart* owner = item->GetComponentInParent<RoadPart>(true);
                ASSERT_TRUE(owner && OnRoad(owner)) << item->GetGameObject().Name() << " leaked";
                EXPECT_EQ(++itemsOn[owner], 1) << owner->GetGameObject().Name();
            }
        }

        // Besides the part trees (items included) the scene holds what it was loaded with.
        EXPECT_EQ(scene.ObjectCount() - partObjects, loadedObjects)
            << "objects outside the road parts came or went";
    }

    // Each pool holds what it made: the parts on the road and the hidden ones. The road's parts
    // come from at most two fillings of the bag (16 entries, as many as the road holds), so a
    // pool never needs more objects than two fillings' copies of its template.
    void CheckPools(std::size_t partsInScene) {
        std::size_t made = 0;
        for (const Handle<GameObject>& templ : road->roadPartTemplates) {
            const Pool* pool = ObjectPool::PoolOf(templ.Get());
            ASSERT_NE(pool, nullptr) << templ->Name();
            const int madeHere = pool->NextId() - 1;
            const bool plain = templ->GetComponent<RoadPart>()->roadPartType == RoadPartType::Empty;
            const int copies = plain ? RoadMaster::kEmptyCopies : RoadMaster::kObstacleCopies;
            EXPECT_LE(madeHere, 2 * copies) << templ->Name() << ": the pool keeps making parts";
            made += static_cast<std::size_t>(madeHere);
            std::size_t onRoad = 0;
            for (const Handle<RoadPart>& part : road->_roadParts) {
                const auto* member = part->GetComponent<PoolMember>();
                onRoad += member && member->PoolLink.get() == pool;
            }
            EXPECT_EQ(static_cast<std::size_t>(madeHere), onRoad + pool->InactiveCount())
                << templ->Name();
        }
        EXPECT_EQ(made, partsInScene);
    }

    std::size_t StartParts() const { return static_cast<std::size_t>(road->_startBoardParts); }

    RoadMaster* road = nullptr;
    RoadPartSweeper* sweeper = nullptr;
    Transform* runner = nullptr;
    std::size_t loadedObjects = 0;
};

TEST_P(EndlessRoadSoakTest, ThirtyMinutesOfRunningLeaveTheRoadThePoolAndTheSceneAsTheyWere) {
    int swept = sweeper->SweptCount();
    for (int second = 1; second <= kSeconds; ++second) {
        Step(kFramesPerSecond);
        SCOPED_TRACE("after " + std::to_string(second) + " s of game time");
        CheckRoad();
        CheckScene();
        EXPECT_GT(sweeper->SweptCount(), swept) << "no part was swept in a whole second";
        swept = sweeper->SweptCount();
        if (HasFailure()) return;  // one second's faults are enough to read
    }
    EXPECT_NEAR(runner->Position().z, kRunnerSpeed * kSeconds, 1);
    // The kills add up to the road left behind: from its start at -16 to where it starts now,
    // over parts 9.5 to 14 long. A part killed twice would push the count past the upper end.
    const RoadPart& first = *road->_roadParts.front();
    const float passed = first.GetLocalPos().z - first.roadLength + 16;
    EXPECT_GE(swept, static_cast<int>(passed / kLongestPart));
    EXPECT_LE(swept, static_cast<int>(passed / kShortestPart) + 1);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

INSTANTIATE_TEST_SUITE_P(Parts, EndlessRoadSoakTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FromThePool" : "MadeAndDestroyed";
                         });

}  // namespace
}  // namespace sizeway
