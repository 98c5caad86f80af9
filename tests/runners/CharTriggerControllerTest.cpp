/*
 * Passes trigger contacts to a CharTriggerController by hand and records what it reports, without
 * running frames. Trigger builds the touched collider as a tagged child, while the components that
 * decide the outcome sit on its parent, so the controller has to look from the child to the root.
 * The first tests use the controller alone, with listeners that write to seen; the last two link
 * it to a runner body, which they initialize and create first.
 */
#include "runners/CharTriggerController.h"

#include "runners/RunnerFixture.h"
#include "track/InteractObj.h"
#include "track/TutorialRoadPartStarter.h"

namespace sizeway {
namespace {

using Names = std::vector<std::string>;

class StageRecorder : public TutorialStageStarter {
  public:
    Names stages;
    void StartTutorialStage(const std::string& stageName) override { stages.push_back(stageName); }
};

// A track object: a root with some of the three component kinds, and a tagged trigger child.
class CharTriggerControllerTest : public testing::RunnerFixture {
  protected:
    void SetUp() override {
        controller = &scene.CreateObject("Volume").AddComponent<CharTriggerController>();
        controller->onRoadPartTriggerEnter.AddListener(
            [this](RoadPart* part) { seen.push_back("part " + part->GetGameObject().Name()); });
        controller->onCollectableItemTriggerEnter.AddListener([this](CollectableItem* item) {
            seen.push_back("item " + item->GetGameObject().Name());
        });
    }
    Collider& Trigger(GameObject& owner, const char* tag = "RoadPartTrigger") {
        GameObject& child = scene.CreateObject("Trigger", &owner.GetTransform());
        child.SetTag(tag);
        auto& box = child.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        return box;
    }

    CharTriggerController* controller = nullptr;
    Names seen;
};

// An object may carry several of the three components, and the first kind found ends the sorting:
// ItemOnPart is reported as an item and its road part is not. Everything leaves seen empty because
// the breakable comes first and hides the other two from the listeners.
TEST_F(CharTriggerControllerTest, ContactsAreSortedBreakableThenCollectableThenRoadPart) {
    struct Case {
        const char* name;
        bool breakable, collectable, part;
        Names expected;
    };
    const Case cases[] = {
        {"Everything", true, true, true, {}},
        {"ItemOnPart", false, true, true, {"item ItemOnPart"}},
        {"PlainPart", false, false, true, {"part PlainPart"}},
        {"Nothing", false, false, false, {}},
    };
    for (const Case& c : cases) {
        GameObject& root = scene.CreateObject(c.name);
        if (c.breakable) root.AddComponent<InteractObj>();
        if (c.collectable) root.AddComponent<CollectableItem>();
        if (c.part) root.AddComponent<RoadPart>();
        seen.clear();
        controller->OnTriggerEnter(Trigger(root));
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST_F(CharTriggerControllerTest, ABreakableObstacleIsBrokenAndStopsTheSorting) {
    GameObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<RoadPart>();
    auto& piece = scene.CreateObject("Brick", &floor.GetTransform()).AddComponent<Rigidbody>();
    // Held still until broken, so a piece that is no longer kinematic shows that the contact broke
    // the floor.
    piece.SetKinematic(true);
    floor.AddComponent<InteractObj>().interactObjType = InteractObjType::BrickFloor;
    controller->OnTriggerEnter(Trigger(floor));
    EXPECT_TRUE(seen.empty()) << "never reaches the road part";
    EXPECT_FALSE(piece.IsKinematic()) << "the floor's pieces drop";
}

TEST_F(CharTriggerControllerTest, UntaggedContactsAreIgnored) {
    GameObject& root = scene.CreateObject("Part");
    root.AddComponent<RoadPart>();
    controller->OnTriggerEnter(Trigger(root, "Untagged"));
    // The new child has the usual tag; changing the controller's side shows that the tag is
    // compared with roadPartTag at the time of contact.
    controller->roadPartTag = "Other";
    controller->OnTriggerEnter(Trigger(root));
    EXPECT_TRUE(seen.empty());
}

TEST_F(CharTriggerControllerTest, AMarkerStartsItsStageAndTheContactGoesOn) {
    auto& tutorial = scene.CreateObject("Tutorial").AddComponent<StageRecorder>();
    GameObject& root = scene.CreateObject("Part");
    root.AddComponent<RoadPart>();
    Collider& trigger = Trigger(root);
    trigger.GetGameObject().AddComponent<TutorialRoadPartStarter>().tutorialStageName = "Grow";
    controller->OnTriggerEnter(trigger);
    EXPECT_TRUE(tutorial.stages.empty()) << "no tutorial assigned";
    controller->tutorialMaster = &tutorial;
    controller->OnTriggerEnter(trigger);
    EXPECT_EQ(tutorial.stages, Names{"Grow"});
    EXPECT_EQ(seen, (Names{"part Part", "part Part"}));
    // Only a marker on the touched object itself counts.
    GameObject& other = scene.CreateObject("Other");
    // The marker is on the root here and the trigger child has none, so no stage starts, although
    // the road part is looked for on that same root.
    other.AddComponent<TutorialRoadPartStarter>().tutorialStageName = "Shrink";
    other.AddComponent<RoadPart>();
    controller->OnTriggerEnter(Trigger(other));
    EXPECT_EQ(tutorial.stages, Names{"Grow"});
}

TEST_F(CharTriggerControllerTest, TheBodyResolvesWhatTheVolumeTouched) {
    BuildRunner<BasePlayer>();
    body->Init();
    body->Create();
    // The volume is an object of its own, so the body learns of contacts through this link: the
    // finish part sets isFinished, and the coin raises onCollectableItemCollected.
    controller->characterMaster = body;
    int items = 0;
    body->onCollectableItemCollected.AddListener([&](CollectableItem*) { ++items; });
    GameObject& finish = scene.CreateObject("Finish");
    finish.AddComponent<RoadPart>().roadPartType = RoadPartType::FinalLevelPoint;
    controller->OnTriggerEnter(Trigger(finish));
    EXPECT_TRUE(body->isFinished);
    GameObject& coin = scene.CreateObject("Coin");
    coin.AddComponent<CollectableItem>();
    controller->OnTriggerEnter(Trigger(coin));
    EXPECT_EQ(items, 1);
}

// The runner's volume meets a brick of a wall: the wall breaks and the brick flies ahead at the
// runner's pace times the wall's throwAlong; a runner that has stopped gives it no speed along.
TEST_F(CharTriggerControllerTest, TheRunnerThrowsTheBricksOfAWallItBreaksAtItsPace) {
    BuildRunner<BasePlayer>();
    body->Init();
    body->Create();
    controller->characterMaster = body;
    // The contact happens inside the lambda, so the brick gets the pace the runner has at the time
    // of the call. The first wall must therefore be built before Stop and the second after it.
    auto wall = [this](const char* name) -> Rigidbody& {
        GameObject& root = scene.CreateObject(name);
        Collider& brick = Trigger(root);
        brick.GetGameObject().AddComponent<Rigidbody>().SetKinematic(true);
        auto& obstacle = root.AddComponent<InteractObj>();
        obstacle.interactObjType = InteractObjType::BrickWall;
        obstacle.throwAlong = 2;
        obstacle.throwUp = 1;
        controller->OnTriggerEnter(brick);
        return *brick.GetGameObject().GetComponent<Rigidbody>();
    };
    body->Run();
    const float pace = body->objMover->currentObjSpeed;
    // A pace of 0 would make the check on 2 * pace say nothing. At the neutral scale the pace is
    // 7.2, which gives the brick 14.4 along and, from throwUp, 1 upwards.
    ASSERT_GT(pace, 0);
    const Rigidbody& thrown = wall("Running");
    EXPECT_FALSE(thrown.IsKinematic());
    EXPECT_FLOAT_EQ(thrown.Velocity().z, 2 * pace);
    EXPECT_FLOAT_EQ(thrown.Velocity().y, 1);
    body->Stop();
    const Rigidbody& dropped = wall("Stopped");
    EXPECT_FLOAT_EQ(dropped.Velocity().z, 0);
    EXPECT_FLOAT_EQ(dropped.Velocity().y, 1);
}

}  // namespace
}  // namespace sizeway
