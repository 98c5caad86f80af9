// A runner raced headless on a small built level: plain road, a small hole that asks for a scale
// in [0.6, 0.8], then the finish. Contacts come from the physics world through the runner's
// trigger volume, as in the game.

#include "runners/CharTriggerController.h"
#include "runners/HumanPlayer.h"
#include "runners/RunnerFixture.h"
#include "track/ComplexRoadMaster.h"
#include "track/ComplexRoadPart.h"
#include "track/LevelMaster.h"

namespace sizeway {
namespace {

class RaceTest : public testing::RunnerFixture {
  protected:
    void SetUp() override {
        ComplexRoadMaster::ClearSharedTwinRoadParts();
        scene.GetTime().SetFixedDeltaTime(kFrame);
        player = &BuildRunner<HumanPlayer>();
        // The road starts 16 units behind the runner's origin: line the runner up with it.
        body->GetTransform().SetPosition({0, 0, -16});
        // One collider on the runner touches the road triggers: each collider reports its own
        // contact.
        body->capsuleCollider->SetEnabled(false);
        body->capsuleCollider = nullptr;
        auto& volume = container->AddComponent<CharTriggerController>();
        volume.characterMaster = body;
        scene.BeginBuild();
        level = &scene.CreateObject("Level").AddComponent<LevelMaster>();
        Level only;
        only.complexRoadParts.emplace_back(&Section());
        level->levels = {only};
        track = &scene.CreateObject("Track").AddComponent<ComplexRoadMaster>();
        track->levelMaster = level;
        scene.EndBuild();
        player->roadMaster = track;
        player->onPlayerDead.AddListener([this] { deaths.push_back(Now()); });
        player->onLevelComplete.AddListener([this] { finishedAt = Now(); });
        body->onCharFell.AddListener([this] { fellAt = Now(); });
        player->Init();
    }
    void TearDown() override {
        RunnerFixture::TearDown();
        ComplexRoadMaster::ClearSharedTwinRoadParts();
    }

    GameObject& Section() {
        GameObject& root = scene.CreateTemplate("Section");
        auto& section = root.AddComponent<ComplexRoadPart>();
        section.finalLevelPoint = true;
        float z = 0;
        for (auto [type, length] :
             {std::pair{RoadPartType::Empty, 20.0f}, std::pair{RoadPartType::SmallHole, 10.0f},
              std::pair{RoadPartType::FinalLevelPoint, 10.0f}}) {
            GameObject& object = scene.CreateObject("Part", &root.GetTransform());
            object.GetTransform().SetLocalPosition({0, 0, z});
            auto& part = object.AddComponent<RoadPart>();
            part.roadPartType = type;
            part.roadLength = length;
            part.minScaleFactor = 0.6f;
            part.maxScaleFactor = 0.8f;
            section.roadParts.emplace_back(&part);
            z += length;
            if (type == RoadPartType::Empty) continue;
            GameObject& trigger = scene.CreateObject("Trigger", &object.GetTransform());
            trigger.SetTag("RoadPartTrigger");
            trigger.GetTransform().SetLocalPosition({0, 5, 1});
            auto& box = trigger.AddComponent<BoxCollider>();
            box.SetTrigger(true);
            box.SetSize({10, 20, 0.5f});
        }
        section.totalLength = z;
        return root;
    }

    /// Builds the level, sets the drag value and races for `seconds`.
    void Race(float drag, float seconds) {
        player->CreateLevel();
        player->ChangeScaleCorrected(drag);
        player->StartLevel();
        StepSeconds(seconds);
    }
    float Now() const { return static_cast<float>(scene.GetTime().SceneTime()); }

    HumanPlayer* player = nullptr;
    LevelMaster* level = nullptr;
    ComplexRoadMaster* track = nullptr;
    std::vector<float> deaths;
    float finishedAt = -1;
    float fellAt = -1;
};

TEST_F(RaceTest, TheRightScaleJumpsTheHoleAndReachesTheFinish) {
    Race(0.4f, 8);
    EXPECT_EQ(player->_currentScale, 0.7f);
    EXPECT_TRUE(player->IsPlayerFinished());
    EXPECT_GT(finishedAt, 0) << "the road reported the level complete";
    EXPECT_TRUE(deaths.empty());
    EXPECT_TRUE(body->isAlive);
    // The volume's front (1 ahead of the runner) meets the finish's trigger 30.75 into the
    // road, at 1.6 × 3 × 1.7 units per second.
    EXPECT_NEAR(finishedAt, 29.75f / 8.16f, 0.05f);
    EXPECT_TRUE(log.Contains("Base player level complete"));
}

TEST_F(RaceTest, AWrongScaleFallsIntoTheHoleAndDiesThreeSecondsLater) {
    Race(-0.4f, 12);
    EXPECT_EQ(player->_currentScale, 0.3f);
    EXPECT_FALSE(player->IsPlayerFinished());
    EXPECT_EQ(finishedAt, -1);
    ASSERT_GT(fellAt, 0);
    ASSERT_EQ(deaths.size(), 2u) << "once at the fall, once at the death";
    EXPECT_EQ(deaths[0], fellAt);
    EXPECT_NEAR(deaths[1] - deaths[0], 3, 2 * kFrame);
    EXPECT_FALSE(body->isAlive);
    // The volume meets the hole's trigger 19.75 units on at 1.6 × 3 × 1.3 units per second;
    // the runner goes on for 0.8 s before it falls.
    EXPECT_NEAR(fellAt, 19.75f / 6.24f + 0.8f, 0.05f);
}

TEST_F(RaceTest, ARestartRebuildsTheLevelWithoutCreate) {
    Race(-0.4f, 8);
    ASSERT_EQ(deaths.size(), 2u);
    player->ClearLevel();
    Step();
    deaths.clear();
    player->StartLevel();
    EXPECT_EQ(body->_currentScale, 0.5f) << "the rebuilt body starts neutral";
    player->ChangeScaleCorrected(0.38f);
    StepSeconds(8);
    EXPECT_TRUE(player->IsPlayerFinished());
    EXPECT_TRUE(deaths.empty());
}

}  // namespace
}  // namespace sizeway
