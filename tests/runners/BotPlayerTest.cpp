/*
 * Drives a bot runner through calls and simulated frames, and checks the difficulty level, body
 * scale, hat and flag that result. The base fixture wires a BotPlayer to a Settings object and
 * leaves Init to the tests or to the two fixtures derived from it, one for scale steps and one for
 * hats and flags. The path under test runs from gap to level, from level to factor, and from
 * factor and road part to a change of scale, which may last several frames.
 */
#include "runners/BotPlayer.h"

#include <limits>
#include <set>

#include "core/base/Random.h"
#include "core/reflect/Reflection.h"
#include "progression/HatsMaster.h"
#include "runners/RunnerFixture.h"

namespace sizeway {
namespace {

class BotPlayerTest : public testing::RunnerFixture {
  protected:
    void SetUp() override {
        bot = &BuildRunner<BotPlayer>(CharacterType::Bot);
        settings = &scene.CreateObject("Settings").AddComponent<Settings>();
        bot->gameSettings = settings;
        bot->scaleTime = 0.25f;
        bot->updateTime = 0.5f;
    }

    /// A road part of `type` with the bot's factors 0.2 / 0.5 / 0.8 and `customScaleTime`.
    RoadPart& Part(RoadPartType type, float customScaleTime = 0) {
        RoadPart& part = scene.CreateObject("Part").AddComponent<RoadPart>();
        part.roadPartType = type;
        // The three factors belong to Easy, Normal and Hard in that order. A customScaleTime below
        // 0 makes the bot take the new scale at once; 0 or more gives a smooth change.
        part.botRoadSettings = {0.2f, 0.5f, 0.8f, customScaleTime};
        return part;
    }
    void OnRoad(RoadPart* current, RoadPart* next = nullptr) {
        road->data.currentRoadPart = current;
        road->data.nextRoadPart = next;
    }

    BotPlayer* bot = nullptr;
    Settings* settings = nullptr;
};

// The rows form one sequence, since each call compares with the band recorded before it. They fit
// a band of gap / 20 cut to a whole number: 40 is band 2 and 35 is band 1, so each is new and
// moves one step, while 39.9 is band 1 again and does nothing. On the other side, bands -1, -3 and
// -4 each give a single step towards Hard, however many bands are skipped.
TEST_F(BotPlayerTest, DifficultyMovesOneStepPerNewBandOutsideTheDeadZone) {
    struct Case {
        float gap;
        BotLevel level;
        const char* line;  // nullptr: no change and no line
    };
    const Case cases[] = {
        {10, BotLevel::Hard, nullptr},
        {20, BotLevel::Hard, nullptr},  // at the threshold: the band (1) is recorded, no change
        {25, BotLevel::Hard, nullptr},  // same band as the recorded one
        {40, BotLevel::Normal, "Easier: new bot level: Normal"},
        {35, BotLevel::Easy, "Easier: new bot level: Easy"},
        {39.9f, BotLevel::Easy, nullptr},
        {0, BotLevel::Easy, nullptr},  // back in the dead zone: the band stays 1
        {30, BotLevel::Easy, nullptr},
        {-25, BotLevel::Normal, "Harder: new bot level: Normal"},
        {-60, BotLevel::Hard, "Harder: new bot level: Hard"},
        {-80, BotLevel::Hard, "Harder: new bot level: Hard"},  // logged although it stays
    };
    bot->startBotLevel = BotLevel::Hard;
    bot->Init();
    for (const Case& c : cases) {
        const std::size_t lines = log.Lines().size();
        bot->UpdateDistanceBetweenPlayerAndBot(c.gap);
        EXPECT_EQ(bot->_currentBotLevel, c.level) << "gap " << c.gap;
        if (c.line) {
            ASSERT_EQ(log.Lines().size(), lines + 1) << "gap " << c.gap;
            EXPECT_EQ(log.Lines().back(), c.line);
        } else {
            EXPECT_EQ(log.Lines().size(), lines) << "gap " << c.gap;
        }
    }
}

// Here 25 is past the threshold while band 1 is still new, unlike the first test, where 20 had
// recorded that band. Bands 1, 2 and 1 therefore give three lines, although the level stays Easy.
TEST_F(BotPlayerTest, TheSampleGapsFromAnEasyStart) {
    bot->Init();
    for (float gap : {25.0f, 40.0f, 35.0f}) bot->UpdateDistanceBetweenPlayerAndBot(gap);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Easier: new bot level: Easy",
                                                     "Easier: new bot level: Easy",
                                                     "Easier: new bot level: Easy"}));
    bot->UpdateDistanceBetweenPlayerAndBot(-25);
    EXPECT_EQ(log.Lines().back(), "Harder: new bot level: Normal");
}

// With the limit at 50, a gap of 45 stays in the dead zone. The interval is changed after Init and
// still takes effect, so it is read at the call; at 0 there is no band width to divide by, and
// even -300 and 1e30 write no line.
TEST_F(BotPlayerTest, ThresholdsComeFromTheSettingsAndAZeroIntervalFreezesTheLevel) {
    settings->distanceToEasierBot = 50;
    bot->Init();
    bot->UpdateDistanceBetweenPlayerAndBot(45);
    EXPECT_TRUE(log.Lines().empty());
    bot->updateDifficultyInterval = 0;
    bot->UpdateDistanceBetweenPlayerAndBot(-300);
    bot->UpdateDistanceBetweenPlayerAndBot(1e30f);
    EXPECT_TRUE(log.Lines().empty());
}

// A gap that is not a number (runners whose arithmetic overflowed) is in no band and beyond no
// threshold: nothing changes, and it converts to no int (the sanitizer build checks that).
TEST_F(BotPlayerTest, AGapThatIsNotANumberChangesNothing) {
    bot->startBotLevel = BotLevel::Normal;
    bot->Init();
    bot->UpdateDistanceBetweenPlayerAndBot(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bot->_currentBotLevel, BotLevel::Normal);
    EXPECT_TRUE(log.Lines().empty());
    bot->UpdateDistanceBetweenPlayerAndBot(40);
    EXPECT_EQ(bot->_currentBotLevel, BotLevel::Easy) << "the next real gap still counts";
}

TEST_F(BotPlayerTest, RandomStaysBelowEasy) {
    bot->startBotLevel = BotLevel::Random;
    bot->Init();
    bot->SetEasier();
    EXPECT_EQ(bot->_currentBotLevel, BotLevel::Random);
    EXPECT_EQ(log.Lines().back(), "Easier: new bot level: Random");
    bot->SetHarder();
    EXPECT_EQ(bot->_currentBotLevel, BotLevel::Easy);
}

TEST_F(BotPlayerTest, ClearingALevelReturnsToEasyWhateverTheStartLevel) {
    bot->startBotLevel = BotLevel::Hard;
    bot->Init();
    EXPECT_EQ(bot->_currentBotLevel, BotLevel::Hard);
    // Leaves a recorded band other than 0, so that the reset shows. Without it, the first gap of
    // the next level could fall in the old band and be passed over.
    bot->UpdateDistanceBetweenPlayerAndBot(-45);
    bot->ClearLevel();
    EXPECT_EQ(bot->_currentBotLevel, BotLevel::Easy);
    EXPECT_EQ(bot->_prevChangeDifficulty, 0);
}

TEST_F(BotPlayerTest, FactorsFollowTheLevel) {
    const BotRoadSettings settings{0.2f, 0.5f, 0.8f, 0};
    const std::pair<BotLevel, float> cases[] = {
        {BotLevel::Easy, 0.2f}, {BotLevel::Normal, 0.5f}, {BotLevel::Hard, 0.8f}};
    for (const auto& [level, factor] : cases) {
        bot->ChangeBotSettings(level);
        EXPECT_EQ(bot->GetScaleFactor(settings), factor);
    }
    bot->ChangeBotSettings(BotLevel::Random);
    // At the Random level the factor is the next draw itself, and the three factors play no part.
    // Seeding again rewinds the source, so the bot gets the number read into expected.
    Random::Seed(7);
    const float expected = Random::Value();
    Random::Seed(7);
    EXPECT_EQ(bot->GetScaleFactor(settings), expected);
}

// --- Steps and scale changes ---

class BotStepTest : public BotPlayerTest {
  protected:
    void SetUp() override {
        BotPlayerTest::SetUp();
        bot->Init();
        bot->CreateLevel();
        bot->ChangeBotSettings(BotLevel::Hard);
        // A step with isStart set takes the part under the runner even if it is plain road;
        // clearing it shows the normal choice. At Hard, an unchanged Part gives 0.8, which differs
        // from the 0.5 a new body starts at.
        bot->isStart = false;
    }
    /// Runs frames of 1/16 s, so scaleTime 0.25 is exactly four frames.
    void Frames(int count) { Step(count, 0.0625f); }
};

TEST_F(BotStepTest, OneDecisionPerRoadPartAndPlainRoadLooksAhead) {
    RoadPart& plain = Part(RoadPartType::Empty);
    RoadPart& wall = Part(RoadPartType::BrickWall, -1);
    OnRoad(&plain, &wall);
    bot->MakeStep();
    EXPECT_EQ(bot->_currentScale, 0.8f) << "aims for the wall while on plain road";
    // None of these parts has the factor 0.3, so the value survives only if the second MakeStep
    // decides nothing.
    bot->ChangeScale(0.3f);
    bot->MakeStep();
    EXPECT_EQ(bot->_currentScale, 0.3f) << "no second decision on the same part";
    RoadPart& holes = Part(RoadPartType::SmallHole, -1);
    OnRoad(&holes, &wall);
    bot->MakeStep();
    EXPECT_EQ(bot->_currentScale, 0.8f) << "on an obstacle: its own factor";
    EXPECT_EQ(bot->_currentRoadPart.Get(), &holes);
}

TEST_F(BotStepTest, OffTheRoadNothingIsDecidedUntilAPartComes) {
    RoadPart& wall = Part(RoadPartType::BrickWall, -1);
    OnRoad(nullptr);
    bot->MakeStep();
    EXPECT_EQ(bot->_currentScale, 0.5f);
    OnRoad(&Part(RoadPartType::Empty));  // plain road at the end: nothing ahead
    bot->MakeStep();
    EXPECT_EQ(bot->_currentScale, 0.5f);
    OnRoad(&wall);
    bot->MakeStep();
    EXPECT_EQ(bot->_currentScale, 0.8f);
}

TEST_F(BotStepTest, TheFirstStepSinceBootTakesThePartUnderTheRunnerWhateverItIs) {
    bot->isStart = true;
    RoadPart& plain = Part(RoadPartType::Empty, -1);
    plain.botRoadSettings.hardLevelScaleFactor = 0.3f;
    OnRoad(&plain, &Part(RoadPartType::BrickWall, -1));
    bot->MakeStep();
    EXPECT_EQ(bot->_currentScale, 0.3f) << "the plain part's own factor";
    EXPECT_FALSE(bot->isStart);
    bot->ClearLevel();
    EXPECT_FALSE(bot->isStart) << "only the very first step after boot";
}

// The target is a random draw times the part's factor. With a draw of 0.5 it would be 0.4; eight
// frames are twice scaleTime, and the change ends three quarters of the way there, at 0.5 + (0.4 -
// 0.5) * 0.75 = 0.425.
TEST_F(BotStepTest, AHammerAimsForARandomShareOfTheFactorSmoothly) {
    RoadPart& hammer = Part(RoadPartType::Hammer, -1);
    OnRoad(&Part(RoadPartType::Empty), &hammer);
    Random::Seed(3);
    const float share = Random::Value();
    Random::Seed(3);
    bot->MakeStep();
    EXPECT_EQ(bot->_currentScale, 0.5f) << "smooth, although the part asks for at once";
    Frames(8);
    EXPECT_NEAR(bot->_currentScale, 0.5f + (share * 0.8f - 0.5f) * 0.75f, 1e-5f);
}

TEST_F(BotStepTest, ASmoothChangeLastsScaleTimeAndStopsOneStepShort) {
    struct Case {
        float customScaleTime;
        bool smooth;
    };
    // Only the sign of customScaleTime counts: 5 and 0.01 give the same steps as 0, since the
    // length comes from scaleTime.
    const Case cases[] = {{0, true}, {5, true}, {0.01f, true}, {-1, false}, {-0.01f, false}};
    Frames(1);  // the first step adds the current frame's time
    for (const Case& c : cases) {
        bot->ChangeScale(0);
        std::vector<float> applied;
        bot->SmoothChangeScale(1, c.customScaleTime);
        // Read before a frame passes, because the first step runs inside the call: a smooth change
        // has applied its starting value by then, an immediate one its target.
        applied.push_back(bot->_currentScale);
        for (int frame = 0; frame < 6; ++frame) {
            Frames(1);
            applied.push_back(bot->_currentScale);
        }
        if (!c.smooth) {
            EXPECT_EQ(applied.front(), 1) << c.customScaleTime;
            continue;
        }
        // Values at elapsed 0, 1/16, 2/16, 3/16 of 4/16: the target itself is never applied.
        EXPECT_EQ(applied, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 0.75f, 0.75f, 0.75f}))
            << c.customScaleTime;
    }
}

TEST_F(BotStepTest, TargetsAreClampedAndAnEqualTargetStartsNothing) {
    bot->SmoothChangeScale(7, -1);
    EXPECT_EQ(bot->_currentScale, 1);
    bot->SmoothChangeScale(-3, -1);
    EXPECT_EQ(bot->_currentScale, 0);
    bot->SmoothChangeScale(0, 0);
    Frames(4);
    EXPECT_EQ(bot->_currentScale, 0);
}

TEST_F(BotStepTest, TheStepLoopRunsEveryUpdateTimeAndStopsWithTheRunner) {
    bot->ChangeBotSettings(BotLevel::Random);
    bot->scaleTime = -1;  // at once, so every step shows
    bot->StartLevel();
    std::vector<float> seen{bot->_currentScale};
    for (int i = 0; i < 4; ++i) {
        // Eight frames of 1/16 s make one updateTime of 0.5 s, so each round holds one step. The
        // 16 frames after StopPlayer would hold two more if the loop were still running.
        Frames(8);
        seen.push_back(bot->_currentScale);
    }
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << i;
    bot->StopPlayer();
    const float last = bot->_currentScale;
    Frames(16);
    EXPECT_EQ(bot->_currentScale, last);
}

// --- Hats and flags ---

/// Counts the hat instances made.
class HatCounter : public Component {
  public:
    SIZEWAY_COMPONENT(HatCounter, Component)
    static inline int made = 0;

  protected:
    // The count is static, shared by the instances and kept from test to test, so BotShowTest sets
    // it back to 0 after Init.
    void Awake() override {
        Component::Awake();
        ++made;
    }
};

class BotShowTest : public BotPlayerTest {
  protected:
    void SetUp() override {
        BotPlayerTest::SetUp();
        scene.BeginBuild();
        hats = &scene.CreateObject("Hats").AddComponent<HatsMaster>();
        for (const char* name : {"Cap", "Crown", "Helmet"}) {
            Hat& hat = scene.CreateObject(name).AddComponent<Hat>();
            GameObject& model = scene.CreateTemplate(name);
            model.AddComponent<HatCounter>();
            hat.hatTemplate = &model;
            hats->hats.push_back(&hat);
        }
        flag = &scene.CreateObject("Flag").AddComponent<SpriteRenderer>();
        scene.EndBuild();
        body->hatsMaster = hats;
        bot->flagSprite = flag;
        bot->updateFlagAndHatTime = 0.5f;
        bot->maxHatsChanged = 5;
        bot->Init();
        HatCounter::made = 0;
    }
    int HatsWorn() const {
        Transform* head = body->charGO->GetTransform().Find("Spine/Bip01 Head");
        return head ? head->ChildCount() : 0;
    }

    HatsMaster* hats = nullptr;
    SpriteRenderer* flag = nullptr;
};

// Of three names the draw covers the first two, while a list of one still shows its single name.
TEST_F(BotShowTest, TheLastFlagIsNeverChosen) {
    bot->flagsList = {"Red", "Green", "Blue"};
    std::set<std::string> shown;
    for (int i = 0; i < 60; ++i) {
        bot->GenHatAndFlag();
        shown.insert(flag->sprite);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"Red", "Green"}));
    bot->flagsList = {"Only"};
    bot->GenHatAndFlag();
    EXPECT_EQ(flag->sprite, "Only");
}

// Changes come at 0, 0.5 and 1.0 s, which makes 3 after 1.2 s, and five more seconds bring the
// count to the cap of 5.
TEST_F(BotShowTest, TheCycleChangesAtOnceThenEveryIntervalUntilTheRaceStarts) {
    bot->flagsList = {"Red", "Green", "Blue"};
    bot->CreateLevel();
    EXPECT_EQ(HatCounter::made, 1) << "the first change comes at once";
    StepSeconds(1.2f);
    EXPECT_EQ(HatCounter::made, 3);
    StepSeconds(5);
    EXPECT_EQ(HatCounter::made, 5) << "at most maxHatsChanged changes";
    bot->ClearLevel();
    bot->CreateLevel();
    StepSeconds(0.2f);
    // Only 0.2 s of the 0.5 s interval has passed, so the race starts while the cycle waits for
    // its next change. Flag and count are read after this call.
    bot->StartLevel();
    const std::string lastFlag = flag->sprite;
    const int made = HatCounter::made;
    StepSeconds(3);
    EXPECT_EQ(HatCounter::made, made) << "the race stops the cycle";
    EXPECT_EQ(flag->sprite, lastFlag);
}

TEST_F(BotShowTest, ARestartedBodyWearsNoHatAndKeepsTheFlag) {
    bot->flagsList = {"Red", "Green", "Blue"};
    bot->CreateLevel();
    const std::string shown = flag->sprite;
    bot->ClearLevel();
    // Goes from ClearLevel straight to StartLevel, so the new body is built without the cycle that
    // hands out hats. The flag is an object outside the body and keeps its sprite.
    bot->StartLevel();
    Step();
    EXPECT_EQ(HatsWorn(), 0);
    EXPECT_EQ(flag->sprite, shown);
}

}  // namespace
}  // namespace sizeway
