// The pulses a race asks of the device: which contacts of the player's body are felt, that the
// bot's never are, that coins are not, and that no burst of requests gets past four a second.

#include <ostream>
#include <vector>

#include "runners/HapticMaster.h"
#include "runners/HumanPlayer.h"
#include "runners/RunnerFixture.h"
#include "support/CaseName.h"
#include "track/CollectableItem.h"

namespace sizeway {
namespace {

// Installs a pulse that records what reaches the device, and takes it away again.
class PulseRecorder {
  public:
    PulseRecorder() {
        HapticMaster::Init(true);
        HapticMaster::pulse = [this](int milliseconds) { pulses.push_back(milliseconds); };
    }
    ~PulseRecorder() {
        HapticMaster::pulse = nullptr;
        HapticMaster::Init(false);
    }
    PulseRecorder(const PulseRecorder&) = delete;
    PulseRecorder& operator=(const PulseRecorder&) = delete;

    std::vector<int> pulses;
};

struct ContactCase {
    const char* name;
    RoadPartType type;
    float scale;  // the part's interval is [0.4, 0.6]
    std::vector<int> pulses;
};

void PrintTo(const ContactCase& c, std::ostream* out) {
    *out << c.name;
}

// The player's body, running, with its part contacts made by hand.
class HapticBodyTest : public testing::RunnerFixture {
  protected:
    void SetUp() override {
        BuildRunner<BasePlayer>(CharacterType::Player);
        body->Init();
        body->Run();
        Step();
    }
    void Meet(RoadPartType type, float scale) {
        body->ChangeScale(scale);
        RoadPart& part = scene.CreateObject("Part").AddComponent<RoadPart>();
        part.roadPartType = type;
        part.minScaleFactor = 0.4f;
        part.maxScaleFactor = 0.6f;
        body->OnRoadPartTriggerEnter(&part);
    }

    PulseRecorder recorder;
};

class HapticContactTest : public HapticBodyTest,
                          public ::testing::WithParamInterface<ContactCase> {};

TEST_P(HapticContactTest, OnlyBlowsDropsAndBrokenWallsAreFelt) {
    const ContactCase& c = GetParam();
    Meet(c.type, c.scale);
    EXPECT_EQ(recorder.pulses, c.pulses);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, HapticContactTest,
    ::testing::Values(ContactCase{"PlainRoad", RoadPartType::Empty, 0.9f, {}},
                      ContactCase{"HoleJumped", RoadPartType::SmallHole, 0.5f, {}},
                      ContactCase{"HoleDroppedInto", RoadPartType::SmallHole, 0.9f, {40}},
                      ContactCase{"WallBrokenThrough", RoadPartType::BrickWall, 0.5f, {20}},
                      ContactCase{"WallKnocksBack", RoadPartType::BrickWall, 0.1f, {40}},
                      ContactCase{"HammerKnocksDown", RoadPartType::Hammer, 0.5f, {40}},
                      ContactCase{"GateBouncesBack", RoadPartType::SmallGates, 0.9f, {40}},
                      ContactCase{"GatePassed", RoadPartType::SmallGates, 0.5f, {}},
                      ContactCase{"FinishReached", RoadPartType::FinalLevelPoint, 0.5f, {}}),
    testing::CaseName());

TEST_F(HapticBodyTest, CoinsAndKeysAreNotFelt) {
    auto& coin = scene.CreateObject("Coin").AddComponent<CollectableItem>();
    for (int i = 0; i < 37; ++i) body->OnCollectableItemTriggerEnter(&coin);
    EXPECT_TRUE(recorder.pulses.empty());
}

TEST_F(HapticBodyTest, TheBotsBodyIsNeverFelt) {
    body->characterType = CharacterType::Bot;
    Meet(RoadPartType::BrickWall, 0.1f);
    Meet(RoadPartType::BrickWall, 0.5f);
    EXPECT_TRUE(recorder.pulses.empty());
}

class HapticWinTest : public testing::RunnerFixture {
  protected:
    PulseRecorder recorder;
};

TEST_F(HapticWinTest, AWinIsFeltBeforeItsListenersRun) {
    HumanPlayer& human = BuildRunner<HumanPlayer>();
    human.Init();
    human.CreateLevel();
    std::size_t felt = 99;
    human.onPlayerWin.AddListener([&] { felt = recorder.pulses.size(); });
    human.PlayerWin();
    EXPECT_EQ(recorder.pulses, std::vector<int>{60});
    EXPECT_EQ(felt, 1u);
}

// Requests in a burst, every frame for two seconds: at most four pulses in any second.
TEST(HapticRateTest, ABurstReachesTheDeviceAtMostFourTimesASecond) {
    PulseRecorder recorder;
    std::vector<double> at;
    HapticMaster::pulse = [&](int) { at.push_back(0); };
    for (int frame = 0; frame <= 120; ++frame) {
        const double now = 10 + frame / 60.0;
        const std::size_t before = at.size();
        HapticMaster::Haptic(HapticEvent::Knock, now);
        if (at.size() > before) at.back() = now;
    }
    ASSERT_EQ(at.size(), 9u) << "one every quarter second, the first at once";
    for (std::size_t i = 0; i + 4 < at.size(); ++i) {
        EXPECT_GE(at[i + 4] - at[i], 1.0 - 1e-9) << "five pulses within a second from " << at[i];
    }
}

TEST(HapticRateTest, ADroppedRequestDoesNotDelayTheNext) {
    PulseRecorder recorder;
    HapticMaster::Haptic(HapticEvent::Strike, 1.0);
    HapticMaster::Haptic(HapticEvent::Win, 1.1);   // too soon: dropped
    HapticMaster::Haptic(HapticEvent::Hat, 1.25);  // a quarter second after the pulse
    HapticMaster::Haptic(HapticEvent::Pickup, 2);  // no pulse of its own, nothing taken
    HapticMaster::Haptic(HapticEvent::Knock, 2.01);
    EXPECT_EQ(recorder.pulses, (std::vector<int>{20, 60, 40}));
}

TEST(HapticRateTest, NothingIsAskedWhileHapticsAreOffOrTheDeviceHasNone) {
    PulseRecorder recorder;
    HapticMaster::Init(false);
    HapticMaster::Haptic(HapticEvent::Knock, 1);
    EXPECT_TRUE(recorder.pulses.empty()) << "switched off";
    HapticMaster::Init(true);
    HapticMaster::pulse = nullptr;
    HapticMaster::Haptic(HapticEvent::Knock, 2);  // no vibration: nothing happens, nothing breaks
    HapticMaster::pulse = [&](int milliseconds) { recorder.pulses.push_back(milliseconds); };
    HapticMaster::Haptic(HapticEvent::Knock, 2.1);
    EXPECT_EQ(recorder.pulses, std::vector<int>{40}) << "a request no device took is no pulse";
}

}  // namespace
}  // namespace sizeway
