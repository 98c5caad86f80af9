/*
 * Checks when and in what order the race statistics are reported, using bodies whose position is a
 * plain field and roads with a simple formula. The fixture turns each report into a line of text,
 * so one list shows values, order and number together. Init has to come before Run, and reporting
 * then goes on each frame until Stop or Clear.
 */
#include "flow/StatsMaster.h"

#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class Body : public CharacterMaster {
  public:
    float z = 0;
    float GetCurrentZ() const override { return z; }
};

// The share of a road of length 100 still ahead, from the default start of -16.
class Road : public ComplexRoadMaster {
  public:
    // At z 16 the whole road is ahead, (100 - 0) / 100 = 1. At 41 the result is 0.75, and at 0 it
    // is 1.16, so values above 1 are possible before the road begins.
    float GetPosOnRoad(float offsetZ) override { return (100 - (-16 + offsetZ)) / 100; }
};

class StatsMasterTest : public testing::SceneFixture {
  protected:
    void SetUp() override {
        stats.playerCharMaster = &player;
        stats.playerRoadMaster = &playerRoad;
        stats.botCharMaster = &bot;
        stats.botRoadMaster = &botRoad;
        stats.onUpdatePlayerProgress.AddListener([this](float v) { Note("player", v); });
        stats.onUpdateBotProgress.AddListener([this](float v) { Note("bot", v); });
        stats.onUpdateDistanceBetweenPlayerAndBot.AddListener([this](float v) { Note("gap", v); });
    }
    void Note(const char* what, float value) {
        reports.push_back(what + std::string(" ") + std::to_string(value));
    }

    Body& player = scene.CreateObject("Player").AddComponent<Body>();
    Body& bot = scene.CreateObject("Bot").AddComponent<Body>();
    Road& playerRoad = scene.CreateObject("PlayerRoad").AddComponent<Road>();
    Road& botRoad = scene.CreateObject("BotRoad").AddComponent<Road>();
    StatsMaster& stats = scene.CreateObject("Stats").AddComponent<StatsMaster>();
    std::vector<std::string> reports;
};

TEST_F(StatsMasterTest, ReportsOncePerFrameInOrderFromTheFirstStep) {
    stats.Init(0);
    player.z = 16;
    bot.z = 41;
    stats.Run();
    // Run reports at once, before any frame has passed. The gap is the bot's z minus the player's,
    // 41 - 16 = 25.
    EXPECT_EQ(reports,
              (std::vector<std::string>{"player 1.000000", "bot 0.750000", "gap 25.000000"}));
    bot.z = 16;
    Step(2);
    // Three reports from Run and three from each of two frames make nine; index 8 is the last gap.
    ASSERT_EQ(reports.size(), 9u);
    EXPECT_EQ(reports[8], "gap 0.000000");
}

TEST_F(StatsMasterTest, StopAndClearEndTheReports) {
    stats.Init(0);
    for (int variant = 0; variant < 2; ++variant) {
        stats.Run();
        Step();
        variant == 0 ? stats.Stop() : stats.Clear();
        reports.clear();
        Step(3);
        EXPECT_TRUE(reports.empty()) << variant;
    }
}

// A loop left over from an earlier race would add its own three reports to the last frame.
TEST_F(StatsMasterTest, ClearBetweenRacesKeepsOneReportPerFrame) {
    stats.Init(0);
    for (int race = 0; race < 3; ++race) {
        stats.Run();
        Step();
        stats.Clear();
    }
    stats.Run();
    reports.clear();
    Step();
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(StatsMasterTest, RunnerWithoutItsReferencesIsNotMeasured) {
    stats.botRoadMaster = nullptr;
    stats.Init(0);
    stats.Run();
    EXPECT_EQ(reports, std::vector<std::string>{"player 1.160000"});
    // Init again, then the player's body is destroyed while reporting is running: the reports must
    // end without reading the lost body.
    stats.Init(0);
    scene.Destroy(player.GetGameObject());
    Step(2);
    EXPECT_EQ(reports.size(), 2u);  // one more player report in the frame the body went away
}

TEST_F(StatsMasterTest, NothingIsReportedWithoutInit) {
    stats.Run();
    Step();
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace sizeway
