/*
 * Tests the endless road that RoadMaster lays from templates, and the ObjectPool it can draw its
 * parts from. The fixture builds part templates and a road; a test then creates the road, kills
 * parts or clears it, and reads the road's own lists and the parts' local z to see the result.
 * Laying and replacing are checked right after the call, while destruction and trigger contacts
 * need a Step first. The pool tests share the fixture and use the number in an object's name to
 * tell a new object from a reused one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TrackFixture.h"
#include "track/CollectableItem.h"
#include "track/RoadMaster.h"

namespace sizeway::testing {
namespace {

class EndlessRoadTest : public TrackFixture {
  protected:
    /// A road-part template with a trigger collider along its length.
    GameObject& PartTemplate(const std::string& name, RoadPartType type, float length = 10) {
        GameObject& templ = scene.CreateTemplate(name);
        auto& part = templ.AddComponent<RoadPart>();
        part.roadPartType = type;
        part.roadLength = length;
        auto& trigger = templ.AddComponent<BoxCollider>();
        trigger.SetTrigger(true);
        trigger.SetSize({2, 2, length});
        // The centre lies half a length ahead, so the trigger runs from the part's origin to its
        // far end: a part of length 10 at z = 14 covers 14 to 24.
        trigger.SetCenter({0, 0, length / 2});
        return templ;
    }
    // Only sets the road up; nothing is laid until the test calls Create or Run. Tests that pass 0
    // parts drive RegisterRoadPart or GetRandomRoadTemplate by hand. The object's name, "Endless",
    // turns up in the logged message that a later test expects.
    RoadMaster& Endless(const std::vector<GameObject*>& templates, int parts) {
        auto& road = scene.CreateObject("Endless").AddComponent<RoadMaster>();
        for (GameObject* templ : templates) road.roadPartTemplates.emplace_back(templ);
        road._startBoardParts = parts;
        return road;
    }
    int CountOf(const std::string& name) {
        int count = 0;
        // Only root objects are looked at, so a coin attached to a part is not counted. The
        // comparison adds 1 for a match and 0 otherwise.
        for (Transform* root : scene.Roots()) count += root->GetGameObject().Name() == name;
        return count;
    }
};

TEST_F(EndlessRoadTest, EachPartSitsAtThePreviousPositionPlusItsOwnLength) {
    auto& road = Endless({}, 0);
    std::vector<float> positions;
    // Laying starts from -16 and adds a part's own length before placing it: -16 + 10 = -6, -6 +
    // 10 = 4, 4 + 20 = 24. The longer third part matters: adding the previous part's length
    // instead would put it at 14.
    for (float length : {10.0f, 10.0f, 20.0f}) {
        auto& part = scene.CreateObject("Part").AddComponent<RoadPart>();
        part.roadLength = length;
        road.RegisterRoadPart(&part);
        positions.push_back(part.GetLocalPos().z);
    }
    EXPECT_EQ(positions, (std::vector<float>{-6, 4, 24}));
    EXPECT_FLOAT_EQ(road.GetFarestPartPos(), 24);
}

TEST_F(EndlessRoadTest, TheBagHoldsSixOfEachPlainPartAndTwoOfEachObstacle) {
    GameObject& plain = PartTemplate("Plain", RoadPartType::Empty);
    GameObject& hammer = PartTemplate("Hammer", RoadPartType::Hammer);
    // No start parts and no Create, so the eight draws below are the first to touch the bag.
    auto& road = Endless({&plain, &hammer}, 0);
    int plainDraws = 0;
    int hammerDraws = 0;
    std::vector<GameObject*> order;
    for (int i = 0; i < 8; ++i) {
        GameObject* drawn = road.GetRandomRoadTemplate();
        order.push_back(drawn);
        plainDraws += drawn == &plain;
        hammerDraws += drawn == &hammer;
    }
    EXPECT_EQ(plainDraws, 6);
    EXPECT_EQ(hammerDraws, 2);
    // Six plain and two hammer draws use up one filling exactly. The ninth draw has to fill the
    // bag with eight again and takes one of them, which leaves seven.
    EXPECT_TRUE(road._roadPartsHeap.empty());
    road.GetRandomRoadTemplate();  // a new filling
    EXPECT_EQ(road._roadPartsHeap.size(), 7u);
    // The bag is shuffled: with this seed the hammers are not simply last.
    EXPECT_NE(order, (std::vector<GameObject*>{&plain, &plain, &plain, &plain, &plain, &plain,
                                               &hammer, &hammer}));
}

TEST_F(EndlessRoadTest, CreateLaysTheStartPartsAndKeepsTheRoadLengthAtZero) {
    auto& road = Endless({&PartTemplate("Plain", RoadPartType::Empty)}, 16);
    // Run is called without Create before it, so it has to lay the start parts itself.
    road.Run();
    ASSERT_EQ(road._roadParts.size(), 16u);
    EXPECT_TRUE(road._isCreated);
    // The sixteen parts of length 10 do not add to roadLength. Lookups by position on the road
    // therefore give the neutral answers below: position 0 and no current part.
    EXPECT_FLOAT_EQ(road.roadLength, 0);
    EXPECT_FLOAT_EQ(road._roadParts.back()->GetLocalPos().z, -16 + 16 * 10);
    EXPECT_FLOAT_EQ(road.GetPosOnRoad(5), 0);
    EXPECT_EQ(road.GetCurrentRoadData(5).currentRoadPart, nullptr);
}

TEST_F(EndlessRoadTest, AKilledPartIsReplacedAtTheFarEnd) {
    auto& road = Endless({&PartTemplate("Plain", RoadPartType::Empty)}, 3);
    road.Create();
    // A handle and not a raw pointer, because the part is destroyed below and the handle then
    // compares equal to nullptr.
    Handle<RoadPart> first = road._roadParts[0];
    first->Kill();
    // Checked before any Step: Kill itself takes the part out and lays the replacement. The parts
    // lay at -6, 4 and 14, so the new one comes to 24.
    ASSERT_EQ(road._roadParts.size(), 3u);
    EXPECT_FLOAT_EQ(road._roadParts.back()->GetLocalPos().z, 14 + 10);
    Step();
    EXPECT_EQ(first, nullptr);  // no pool: destroyed
}

TEST_F(EndlessRoadTest, AKilledPartWithThePoolOnIsHiddenReusedAndFoundWhereItNowLies) {
    GameObject& templ = PartTemplate("Road", RoadPartType::Empty);
    auto& road = Endless({&templ}, 2);
    road.usePoolForRoadParts = true;
    road.Create();
    Step();  // the parts' triggers are placed at -6 and 4
    RoadPart* first = road._roadParts[0].Get();
    EXPECT_EQ(first->GetGameObject().Name(), "Road (1)");

    first->Kill();
    // The killed part must be back in the pool before its replacement is summoned, otherwise the
    // road would get a third object here instead of the first one again.
    ASSERT_EQ(road._roadParts.size(), 2u);
    EXPECT_EQ(road._roadParts.back().Get(), first);  // the same object, laid again
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(first->GetLocalPos().z, 14);
    // Two objects were ever made, so the next number is still 3.
    EXPECT_EQ(ObjectPool::PoolOf(&templ)->NextId(), 3);

    // A runner's trigger at the new place meets the reused part's collider.
    GameObject& probe = Box("Probe", {0, 0, 19}, {1, 1, 1});
    // Kinematic, so the probe stays at z = 19, the middle of the reused part's stretch from 14 to
    // 24. A collider left behind at the old place would cover -6 to 4 and miss it.
    probe.AddComponent<Rigidbody>().SetKinematic(true);
    auto& recorder = probe.AddComponent<TriggerRecorder>();
    Step();
    EXPECT_EQ(recorder.entered, (std::vector<std::string>{"Road (1)"}));
}

// A reused object must come out of the pool as a new one would, wherever the road's parent
// lies: a road laid again after Clear sits exactly where the first one did, pool or no pool.
TEST_F(EndlessRoadTest, PooledAndUnpooledRoadsLieTheSameUnderAParentAwayFromTheOrigin) {
    GameObject& templ = PartTemplate("Road", RoadPartType::Empty);
    GameObject& parent = scene.CreateObject("Road Parent");
    parent.GetTransform().SetLocalPosition({2, 0, 16});
    // The offset and the turn make local and world poses differ, so a part placed in world space
    // would show a wrong local x, z or rotation below.
    parent.GetTransform().SetLocalRotation(Quaternion::AngleAxis(30, {0, 1, 0}));
    for (bool pooled : {false, true}) {
        // Each setting gets a road of its own, so the pooled road starts with no state from the
        // unpooled one.
        auto& road = Endless({&templ}, 3);
        road.roadPartParent = &parent;
        road.usePoolForRoadParts = pooled;
        for (int run = 0; run < 2; ++run) {  // the second run reuses what the first dismissed
            road.Create();
            ASSERT_EQ(road._roadParts.size(), 3u);
            std::vector<float> positions;
            for (const Handle<RoadPart>& part : road._roadParts) {
                const Transform& transform = part->GetTransform();
                EXPECT_EQ(transform.Parent(), &parent.GetTransform());
                EXPECT_EQ(transform.LocalPosition().x, 0) << "pooled " << pooled;
                EXPECT_EQ(transform.LocalRotation(), Quaternion::Identity());
                positions.push_back(transform.LocalPosition().z);
            }
            // The same numbers in both runs mean that Clear also sends the laying position back to
            // its start. A road that carried on from its last part would give 24, 34 and 44 in the
            // second run.
            EXPECT_EQ(positions, (std::vector<float>{-6, 4, 14}))
                << "pooled " << pooled << ", run " << run;
            road.Clear();
            // Lets the destruction of unpooled parts take effect before the next Create.
            Step();
        }
    }
}

TEST_F(EndlessRoadTest, ClearKillsEveryPartAndEmptiesTheBag) {
    GameObject& templ = PartTemplate("Road", RoadPartType::Empty);
    auto& road = Endless({&templ, &PartTemplate("Hammer", RoadPartType::Hammer)}, 4);
    road.usePoolForRoadParts = true;
    road.Create();
    road.Clear();
    EXPECT_TRUE(road._roadParts.empty());
    EXPECT_TRUE(road._roadPartsHeap.empty());
    EXPECT_FALSE(road._isCreated);
    Step();
    // The pooled objects wait hidden for the next level.
    int waiting = 0;
    for (Transform* root : scene.Roots()) {
        if (root->GetGameObject().GetComponent<RoadPart>()) {
            EXPECT_FALSE(root->GetGameObject().ActiveSelf());
            ++waiting;
        }
    }
    // All four laid parts are hidden roots. The two templates carry a RoadPart as well but are not
    // among the roots, or the count would be six.
    EXPECT_EQ(waiting, 4);
}

TEST_F(EndlessRoadTest, RandomItemsGoOnlyToPartsWithPlaces) {
    GameObject& withPlace = PartTemplate("Placed", RoadPartType::Empty);
    // The place is a child of the template, so every part laid from it brings its own copy at the
    // same local spot.
    GameObject& place = scene.CreateObject("Place", &withPlace.GetTransform());
    place.GetTransform().SetLocalPosition({0, 1, 5});
    withPlace.GetComponent<RoadPart>()->collectablePlaces.emplace_back(&place.GetTransform());
    GameObject& coin = scene.CreateTemplate("Coin");
    coin.AddComponent<CollectableItem>();

    auto& road = Endless({&withPlace}, 40);
    road.genRandomCollectables = true;
    road.collectableItemTemplates.emplace_back(&coin);
    road.Create();
    int placed = 0;
    for (const Handle<RoadPart>& part : road._roadParts) {
        auto items = part->GetGameObject().GetComponentsInChildren<CollectableItem>();
        // One place takes at most one item, and a part may also be left without any.
        ASSERT_LE(items.size(), 1u);
        if (items.empty()) continue;
        ++placed;
        EXPECT_EQ(items[0]->GetTransform().LocalPosition(), (Vector3{0, 1, 5}));
    }
    // The choice is random, so the bounds are loose: 6 to 34 filled parts pass, while a generator
    // that fills all 40 or none fails.
    EXPECT_GT(placed, 5);  // about half of 40
    EXPECT_LT(placed, 35);
    EXPECT_EQ(CountOf("Coin(Clone)"), 0);  // none left loose at the root

    // Generation is on and an item template is set, but the part has no places. An item made
    // before a place was looked for would be left at the root and counted here.
    auto& bare = Endless({&PartTemplate("Bare", RoadPartType::Empty)}, 20);
    bare.genRandomCollectables = true;
    bare.collectableItemTemplates.emplace_back(&coin);
    bare.Create();
    EXPECT_EQ(CountOf("Coin(Clone)"), 0);
}

TEST_F(EndlessRoadTest, WithoutTemplatesNothingIsLaidAndTheReasonIsLogged) {
    // The template list holds one null entry, which is not the same as an empty list; it must
    // count as nothing to draw.
    auto& road = Endless({nullptr}, 2);
    road.Create();
    EXPECT_TRUE(road._roadParts.empty());
    EXPECT_TRUE(
        log.Contains("RoadMaster 'Endless': no road part template to draw; nothing is "
                     "laid"));
}

// --- The object pool ----------------------------------------------------------------------------

using ObjectPoolTest = EndlessRoadTest;

TEST_F(ObjectPoolTest, APoolNamesWhatItMakesAndReusesWhatWasDismissed) {
    GameObject& templ = PartTemplate("Road", RoadPartType::Empty);
    std::vector<GameObject*> made;
    for (int i = 0; i < 3; ++i) {
        // Nothing is dismissed between these calls, so each Summon has to make a new object and
        // the numbers run from 1 to 3.
        made.push_back(ObjectPool::Summon(&templ, {0, 0, 5}, Quaternion::Identity()));
    }
    EXPECT_EQ(made[0]->Name(), "Road (1)");
    EXPECT_EQ(made[2]->Name(), "Road (3)");
    EXPECT_EQ(made[1]->GetTransform().Position(), (Vector3{0, 0, 5}));

    ObjectPool::Dismiss(*made[1]);
    EXPECT_FALSE(made[1]->ActiveSelf());
    ObjectPool::Dismiss(*made[1]);  // dismissed twice, still waits once
    GameObject* reused = ObjectPool::Summon(&templ, {0, 0, 9}, Quaternion::Identity());
    EXPECT_EQ(reused, made[1]);
    EXPECT_EQ(reused->Name(), "Road (2)");
    EXPECT_TRUE(reused->ActiveSelf());
    EXPECT_EQ(reused->GetTransform().Position(), (Vector3{0, 0, 9}));
    // Had the double Dismiss queued the object twice, this call would hand out "Road (2)" a second
    // time while it is in use. A new object shows that it waited once.
    EXPECT_EQ(ObjectPool::Summon(&templ, {}, Quaternion::Identity())->Name(), "Road (4)");
}

TEST_F(ObjectPoolTest, AWaitingObjectDestroyedMeanwhileIsSkipped) {
    GameObject& templ = PartTemplate("Road", RoadPartType::Empty);
    GameObject* only = ObjectPool::Summon(&templ, {}, Quaternion::Identity());
    ObjectPool::Dismiss(*only);
    scene.Destroy(*only);
    Step();
    GameObject* next = ObjectPool::Summon(&templ, {}, Quaternion::Identity());
    // The pool drops the dead entry and makes a new object. Number 1 is not given out again, and
    // the dead entry no longer counts as waiting.
    EXPECT_EQ(next->Name(), "Road (2)");
    EXPECT_EQ(ObjectPool::PoolOf(&templ)->InactiveCount(), 0u);
}

TEST_F(ObjectPoolTest, DismissingAnObjectNoPoolMadeDestroysItWithOneMessage) {
    Handle<GameObject> stranger = &scene.CreateObject("Stranger");
    ObjectPool::Dismiss(*stranger);
    const std::string message =
        "Object 'Stranger' wasn't summoned from a pool. Destroying it instead.";
    // Compares the whole log, so a second message of any kind fails the test.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{message}));
    Step();
    EXPECT_EQ(stranger, nullptr);

    // A copy of a pooled object carries a PoolMember that leads nowhere: not from a pool either.
    GameObject& templ = PartTemplate("Road", RoadPartType::Empty);
    GameObject& copy = scene.Instantiate(*ObjectPool::Summon(&templ, {}, Quaternion::Identity()));
    ObjectPool::Dismiss(copy);
    EXPECT_TRUE(
        log.Contains("Object 'Road (1)(Clone)' wasn't summoned from a pool. Destroying "
                     "it instead."));
}

TEST_F(ObjectPoolTest, PreloadLeavesHiddenObjectsWaiting) {
    GameObject& templ = PartTemplate("Road", RoadPartType::Empty);
    ObjectPool::Preload(&templ, 4);
    EXPECT_EQ(ObjectPool::PoolOf(&templ)->InactiveCount(), 4u);
    // The preloaded objects are numbered 1 to 4 and the last one comes out first: waiting objects
    // are taken from the end.
    EXPECT_EQ(ObjectPool::Summon(&templ, {}, Quaternion::Identity())->Name(), "Road (4)");
    EXPECT_EQ(ObjectPool::Summon(nullptr, {}, Quaternion::Identity()), nullptr);
    EXPECT_TRUE(log.Contains("ObjectPool: Summon needs a template; nothing is summoned"));
}

TEST_F(ObjectPoolTest, PoolsAreKeptApartByTemplate) {
    GameObject& road = PartTemplate("Road", RoadPartType::Empty);
    GameObject& wall = PartTemplate("Wall", RoadPartType::BrickWall);
    GameObject* a = ObjectPool::Summon(&road, {}, Quaternion::Identity());
    ObjectPool::Dismiss(*a);
    // The wall must not receive the waiting road object, and its numbering starts at 1 because
    // each template's pool counts for itself.
    EXPECT_EQ(ObjectPool::Summon(&wall, {}, Quaternion::Identity())->Name(), "Wall (1)");
    EXPECT_EQ(ObjectPool::Summon(&road, {}, Quaternion::Identity()), a);
}

}  // namespace
}  // namespace sizeway::testing
