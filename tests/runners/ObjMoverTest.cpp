/*
 * Drives a mover on its own, with no runner or road, and collects the distances it publishes
 * through onUpdatePosition. Init sets the bare base speed, ChangeObjSpeed turns that into the
 * working speed, and Run starts a routine that reports speed times scaled frame time until Stop.
 * The tests step the scene by hand and then count or compare the reports.
 */
#include "runners/ObjMover.h"

#include <vector>

#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class ObjMoverTest : public testing::SceneFixture {
  protected:
    void SetUp() override {
        mover.onUpdatePosition.AddListener([this](float d) { reports.push_back(d); });
    }

    ObjMover& mover = scene.CreateObject("Mover").AddComponent<ObjMover>();
    std::vector<float> reports;
};

TEST_F(ObjMoverTest, SpeedIsBaseTimesRatioTimesOnePlusScale) {
    struct Case {
        bool withSettings;
        float boardSpeed, ratio, scale, speed;
    };
    // Without settings the base is 1.6 and the ratio 3, so scale 0.5 gives 1.6 × 3 × 1.5 = 7.2.
    // With settings both factors come from there: 2 × 1 × 1.5 = 3.
    const Case cases[] = {
        {false, 0, 0, 0.0f, 4.8f}, {false, 0, 0, 0.5f, 7.2f}, {false, 0, 0, 1.0f, 9.6f},
        {true, 2, 1, 0.5f, 3.0f},  {true, 2, 1, 0.0f, 2.0f},
    };
    Settings& settings = scene.CreateObject("Settings").AddComponent<Settings>();
    for (const Case& c : cases) {
        ObjMover& m = scene.CreateObject("M").AddComponent<ObjMover>();
        settings.boardSpeed = c.boardSpeed;
        settings.speedScaleRatio = c.ratio;
        // Linked before Init, which takes the base speed from it.
        if (c.withSettings) m.settings = &settings;
        m.Init();
        EXPECT_FLOAT_EQ(m.currentObjSpeed, c.withSettings ? c.boardSpeed : 1.6f);
        m.ChangeObjSpeed(c.scale);
        EXPECT_FLOAT_EQ(m.currentObjSpeed, c.speed) << "scale " << c.scale;
    }
}

TEST_F(ObjMoverTest, ReportsOncePerFrameFromTheStartingFrameUntilStopped) {
    mover.Init();
    mover.ChangeObjSpeed(0.5f);
    Step();
    mover.Run();
    ASSERT_EQ(reports.size(), 1u) << "the first report comes inside Run";
    EXPECT_FLOAT_EQ(reports[0], 7.2f * kFrame);
    Step(3);
    EXPECT_EQ(reports.size(), 4u);
    mover.ChangeObjSpeed(1);
    Step();
    EXPECT_FLOAT_EQ(reports.back(), 9.6f * kFrame) << "a new speed applies from the next report";
    mover.Stop();
    Step(5);
    EXPECT_EQ(reports.size(), 5u);
    mover.Run();
    EXPECT_EQ(reports.size(), 6u) << "Run resumes at once";
}

// A double start (a double tap on a start button reaches the body twice) must not run a second
// routine: the runner would advance twice per frame for the whole race.
TEST_F(ObjMoverTest, RunWhileRunningKeepsOneReportPerFrame) {
    mover.Init();
    mover.ChangeObjSpeed(0.5f);
    mover.Run();
    mover.Run();
    EXPECT_EQ(reports.size(), 1u) << "the second Run sends no report of its own";
    EXPECT_TRUE(mover.IsRunning());
    // Drops the report sent inside Run, so four steps must give exactly four; a second routine
    // would make it eight.
    reports.clear();
    Step(4);
    EXPECT_EQ(reports.size(), 4u);
    mover.Stop();
    EXPECT_FALSE(mover.IsRunning());
    mover.Run();
    mover.Run();
    reports.clear();
    Step(3);
    EXPECT_EQ(reports.size(), 3u) << "after a stop, Run starts exactly one routine again";
}

TEST_F(ObjMoverTest, DistanceFollowsTheTimeScale) {
    const float scales[] = {0.0f, 0.4f, 1.0f};
    mover.Init();
    mover.ChangeObjSpeed(0);
    mover.Run();
    // Scale 0 must give reports of zero distance, not silence; scale 0.4 gives 4.8 × 0.4 = 1.92
    // units per second.
    for (float scale : scales) {
        scene.GetTime().SetTimeScale(scale);
        reports.clear();
        Step(2);
        ASSERT_EQ(reports.size(), 2u) << "the routine keeps running at time scale " << scale;
        EXPECT_FLOAT_EQ(reports[1], 4.8f * kFrame * scale);
    }
}

// The speed stays at 1.6 × 3 × 2 = 9.6, so code that reads currentObjSpeed after Clear still gets
// the old value.
TEST_F(ObjMoverTest, ClearResetsOnlyTheFactor) {
    mover.Init();
    mover.ChangeObjSpeed(1);
    mover.Clear();
    EXPECT_EQ(mover._speedMod, 0);
    EXPECT_FLOAT_EQ(mover.currentObjSpeed, 9.6f);
}

}  // namespace
}  // namespace sizeway
