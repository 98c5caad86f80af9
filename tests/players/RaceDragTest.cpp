// The players on a small built level raced headless, contacts coming from the physics world as in
// the game: plain road, then obstacles whose intervals pull the runner's scale up and down, then
// the finish. Only the perfect player gets through; the idle one never touches the drag area.

#include <algorithm>
#include <cmath>
#include <vector>

#include "PlayerFixture.h"
#include "app/players/IdlePlayer.h"
#include "app/players/NovicePlayer.h"
#include "app/players/PerfectPlayer.h"
#include "app/players/RandomPlayer.h"
#include "runners/CharTriggerController.h"
#include "runners/HumanPlayer.h"
#include "track/ComplexRoadMaster.h"
#include "track/ComplexRoadPart.h"
#include "track/LevelMaster.h"

namespace sizeway {
namespace {

// Races the automatic players over a short level built from a table and records what happens on
// the way. The fixture builds one road section from kLevel and connects the channels: a drag value
// goes to the runner's scale and into published, and a touched trigger goes into met together with
// the scale at that moment. Each test creates a player, lets Play drive it for a number of frames
// and then reads these records. The last test needs no scene and checks how the novice's limits
// are read from text.
struct PartSpec {
    RoadPartType type;
    float lo;
    float hi;
};

// Each obstacle asks for a scale far from the one before it.
const PartSpec kLevel[] = {{RoadPartType::Empty, 0, 1},
                           {RoadPartType::SmallHole, 0.6f, 0.8f},
                           {RoadPartType::SmallPillars, 0.1f, 0.3f},
                           {RoadPartType::BigHole, 0.8f, 1},
                           {RoadPartType::Narrow, 0, 0.15f},
                           {RoadPartType::Empty, 0, 1},
                           {RoadPartType::SmallGates, 0.45f, 0.55f},
                           {RoadPartType::FinalLevelPoint, 0, 1}};

class RaceDragTest : public testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The call is static and so not tied to one scene; clearing before and after each test
        // keeps one test's road parts out of the next.
        ComplexRoadMaster::ClearSharedTwinRoadParts();
        scene.GetTime().SetFixedDeltaTime(kFrame);
        human = &BuildRunner<HumanPlayer>();
        body->GetTransform().SetPosition({0, 0, -16});
        // The collider is switched off while the pointer is still set; clearing the pointer first
        // would leave nothing to call.
        body->capsuleCollider->SetEnabled(false);
        body->capsuleCollider = nullptr;
        volume = &container->AddComponent<CharTriggerController>();
        volume->characterMaster = body;
        BuildInterface();
        scene.BeginBuild();
        auto* level = &scene.CreateObject("Level").AddComponent<LevelMaster>();
        Level only;
        // The local Level is copied into the level list below, so the list does not depend on it
        // after SetUp returns. The section it points to is created in the scene.
        only.complexRoadParts.emplace_back(&Section());
        level->levels = {only};
        track = &scene.CreateObject("Track").AddComponent<ComplexRoadMaster>();
        track->levelMaster = level;
        scene.EndBuild();
        human->roadMaster = track;
        human->Init();
        human->onPlayerDead.AddListener([this] { ++deaths; });
        // Both vectors grow by one entry per call, so publishedAt[i] is the time of published[i].
        // The novice test relies on this pairing.
        drag->onDragPosChanged.AddListener([this](float v) {
            human->ChangeScaleCorrected(v);
            published.push_back(v);
            publishedAt.push_back(scene.GetTime().RealtimeSinceStartup());
        });
        // The scale is read at the moment of contact, since it may change before the next part.
        // Entry i of met and entry i of scales belong together.
        volume->onRoadPartTriggerEnter.AddListener([this](RoadPart* part) {
            met.push_back({part->roadPartType, part->minScaleFactor, part->maxScaleFactor});
            scales.push_back(body->_currentScale);
        });
        // The listeners are added before the drag area is activated and the level starts, so no
        // early value or contact is missed.
        drag->ChangeIsActive(true);
        human->CreateLevel();
        human->StartLevel();
    }
    void TearDown() override {
        PlayerFixture::TearDown();
        ComplexRoadMaster::ClearSharedTwinRoadParts();
    }

    // Lays the parts of kLevel end to end as children of one template. Each is 10 long, so the
    // eight parts start at z 0, 10, 20 and so on, and the total length is 80.
    GameObject& Section() {
        GameObject& root = scene.CreateTemplate("Section");
        auto& section = root.AddComponent<ComplexRoadPart>();
        section.finalLevelPoint = true;
        float z = 0;
        for (const PartSpec& planned : kLevel) {
            GameObject& object = scene.CreateObject("Part", &root.GetTransform());
            object.GetTransform().SetLocalPosition({0, 0, z});
            auto& part = object.AddComponent<RoadPart>();
            part.roadPartType = planned.type;
            part.roadLength = 10;
            part.minScaleFactor = planned.lo;
            part.maxScaleFactor = planned.hi;
            section.roadParts.emplace_back(&part);
            z += part.roadLength;
            // The length has already been added to z above, so plain road still takes up its space
            // although it gets no trigger.
            if (planned.type == RoadPartType::Empty) continue;
            GameObject& trigger = scene.CreateObject("Trigger", &object.GetTransform());
            trigger.SetTag("RoadPartTrigger");
            // The trigger stands 4 units into its part: the small hole starts at z 10, so its
            // trigger is at 14 within the section.
            trigger.GetTransform().SetLocalPosition({0, 5, 4});
            auto& box = trigger.AddComponent<BoxCollider>();
            box.SetTrigger(true);
            box.SetSize({10, 20, 0.5f});
        }
        section.totalLength = z;
        return root;
    }

    HumanPlayer* human = nullptr;
    CharTriggerController* volume = nullptr;
    ComplexRoadMaster* track = nullptr;
    int deaths = 0;
    std::vector<float> published;
    std::vector<double> publishedAt;
    std::vector<PartSpec> met;
    std::vector<float> scales;
};

TEST_F(RaceDragTest, ThePerfectPlayerMeetsEveryPartInsideItsIntervalAndFinishes) {
    PerfectPlayer player;
    // 1200 frames are 20 seconds of play at 60 frames a second.
    Play(player, 20 * 60);
    EXPECT_TRUE(human->IsPlayerFinished());
    EXPECT_EQ(deaths, 0);
    // Of the eight parts, the two Empty ones have no trigger, which leaves six, the finish
    // included. The loop below indexes both vectors by this size, so a wrong count stops the test
    // here.
    ASSERT_EQ(met.size(), 6u) << "every part with a trigger was met";
    for (std::size_t i = 0; i < met.size(); ++i) {
        EXPECT_GE(scales[i], met[i].lo) << "part " << i;
        EXPECT_LE(scales[i], met[i].hi) << "part " << i;
    }
    for (float v : published) {
        EXPECT_GE(v, -1);
        EXPECT_LE(v, 1);
    }
}

TEST_F(RaceDragTest, ThePerfectPlayerAimsAtTheEndOfAnIntervalNearestToTheNextOne) {
    PerfectPlayer player;
    Play(player, 60);
    // The big hole after the pillars wants 0.95, the pillars 0.25, and the hole before them its
    // end nearest to that, a margin in.
    EXPECT_FLOAT_EQ(player.PlanScale(), 0.65f);
    // A drag value from -1 to 1 maps to a scale from 0 to 1 as (value + 1) / 2, so the planned
    // 0.65 is reached with a drag value of 0.3.
    EXPECT_NEAR(body->_currentScale, 0.65f, 1e-5f) << "the glide has arrived";
}

TEST_F(RaceDragTest, TheIdlePlayerNeverDragsAndFalls) {
    IdlePlayer player;
    Play(player, 20 * 60);
    EXPECT_TRUE(published.empty());
    EXPECT_TRUE(drag->isFirstTap) << "the drag area was never pressed";
    EXPECT_FALSE(human->IsPlayerFinished());
    EXPECT_GT(deaths, 0);
}

TEST_F(RaceDragTest, TheRandomPlayerDragsToChangingPlaces) {
    RandomPlayer player;
    Play(player, 5 * 60);
    // Also keeps the code below from dereferencing the iterators of an empty vector.
    ASSERT_GT(published.size(), 20u);
    const auto [low, high] = std::minmax_element(published.begin(), published.end());
    EXPECT_GT(*high - *low, 0.3f) << "it moves the finger to different places";
    EXPECT_GE(*low, -1);
    EXPECT_LE(*high, 1);
}

}  // namespace
}  // namespace sizeway

namespace sizeway {
namespace {

// The novice follows the perfect player's plan, but its finger starts only after the reaction
// delay, travels at its bounded speed and rests within its error of the plan.
TEST_F(RaceDragTest, TheNoviceMovesAfterItsDelayAtItsSpeedAndRestsNearThePlan) {
    // With the error and the chance of being late at zero, the finger's timing follows from the
    // delay and the speed alone.
    NovicePlayer::Limits limits;
    limits.delay = 0.5f;
    limits.speed = 2.0f;
    limits.error = 0.0f;
    limits.late = 0.0f;
    limits.sight = 0.0f;
    NovicePlayer player(limits);
    // Thirty frames last as long as the delay of 0.5 s. Values may be published in that time, but
    // they have to stay at about 0; an empty list passes as well.
    Play(player, 30);
    EXPECT_TRUE(std::all_of(published.begin(), published.end(), [](float v) {
        return std::fabs(v) < 1e-4f;
    })) << "nothing moves within the reaction delay";
    // Goes on with the same player and scene, so the race has now run for 60 frames, or one
    // second.
    Play(player, 30);
    // The plan is 0.65, the drag value 0.3: after the 0.5 s delay the finger needs 0.15 s at 2
    // units per second, and the input's smoothing follows it.
    EXPECT_FLOAT_EQ(player.PlanScale(), 0.65f);
    // The bound lies below the plan of 0.65 because the smoothed input may still be on its way
    // there.
    EXPECT_GT(body->_currentScale, 0.55f);
    const auto first = std::find_if(published.begin(), published.end(),
                                    [](float v) { return std::fabs(v) > 1e-4f; });
    // Without a value that moved, the index below would lie past the end of publishedAt.
    ASSERT_NE(first, published.end());
    EXPECT_GE(publishedAt[static_cast<std::size_t>(first - published.begin())], 0.5);
}

TEST_F(RaceDragTest, TheNovicesFingerMovesNoFasterThanItsSpeed) {
    NovicePlayer::Limits limits;
    limits.delay = 0.5f;
    limits.speed = 0.2f;
    limits.error = 0.0f;
    limits.late = 0.0f;
    limits.sight = 0.0f;
    NovicePlayer player(limits);
    Play(player, 60);
    // Half a second of motion at 0.2 drag units per second: the drag value 0.1, the scale 0.55.
    EXPECT_LE(body->_currentScale, 0.55f + 1e-4f);
    // The scale starts at 0.5, which is drag value 0, so this bound fails if the finger has not
    // moved at all.
    EXPECT_GT(body->_currentScale, 0.5f);
}

TEST_F(RaceDragTest, TheNovicesAimMissesThePlanByAtMostItsError) {
    NovicePlayer::Limits limits;
    limits.error = 0.08f;
    limits.late = 0.0f;
    limits.sight = 0.0f;
    NovicePlayer player(limits);
    Play(player, 90);
    // The error is measured here in units of scale: for a plan of 0.65 the scale may lie between
    // about 0.57 and 0.73. The extra 0.001 leaves room for the last of the glide.
    EXPECT_NEAR(body->_currentScale, player.PlanScale(), 0.08f + 1e-3f);
}

TEST(NoviceLimitsTest, OptionsAreReadAndFaultsNamed) {
    NovicePlayer::Limits limits;
    std::string error;
    ASSERT_TRUE(
        NovicePlayer::ParseLimits("delay=0.5,error=0.08,late=0.2,lateBy=1,speed=3", limits, error))
        << error;
    EXPECT_FLOAT_EQ(limits.delay, 0.5f);
    EXPECT_FLOAT_EQ(limits.error, 0.08f);
    EXPECT_FLOAT_EQ(limits.late, 0.2f);
    EXPECT_FLOAT_EQ(limits.lateBy, 1.0f);
    EXPECT_FLOAT_EQ(limits.speed, 3.0f);
    // Each text has one fault. A name without "=" counts as having an empty value, a number
    // followed by other characters is refused as a whole, and speed must be above 0 although a
    // delay of 0 is allowed.
    const std::pair<const char*, const char*> faults[] = {
        {"pace=1",
         "novice: unknown option \"pace\" (expected delay, speed, error, late, lateBy, sight or "
         "cruise)"},
        {"delay", "novice: delay expects a number, 0 or more, got \"\""},
        {"delay=-1", "novice: delay expects a number, 0 or more, got \"-1\""},
        {"late=1.5", "novice: late expects a chance from 0 to 1, got \"1.5\""},
        {"speed=0", "novice: speed expects a number above 0, got \"0\""},
        {"error=0.1x", "novice: error expects a number, 0 or more, got \"0.1x\""},
    };
    for (const auto& [text, message] : faults) {
        NovicePlayer::Limits kept;
        EXPECT_FALSE(NovicePlayer::ParseLimits(text, kept, error)) << text;
        EXPECT_EQ(error, message);
        // The reference is a newly made Limits, so a change of the default delay needs no change
        // here.
        EXPECT_FLOAT_EQ(kept.delay, NovicePlayer::Limits{}.delay) << "a fault changes nothing";
    }
}

}  // namespace
}  // namespace sizeway
