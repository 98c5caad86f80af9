#include "runners/TimeMaster.h"

#include <cmath>

#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class TimeMasterTest : public testing::SceneFixture {
  protected:
    static constexpr float kProjectStep = 0.02f;

    void SetUp() override { Step(); }  // one frame at full speed, as in play

    Time& time() { return scene.GetTime(); }
    bool Reached(float target) { return std::fabs(time().TimeScale() - target) < 1e-6f; }
    /// Steps frames until the glide has reached `target`, checking the fixed step follows the
    /// scale on every frame; returns the frames taken (0 when the limit is reached).
    int GlideFrames(float target, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            EXPECT_FLOAT_EQ(time().FixedDeltaTime(), kProjectStep * time().TimeScale());
            if (Reached(target)) return frame;
        }
        return 0;
    }

    TimeMaster& master = scene.CreateObject("Time").AddComponent<TimeMaster>();
};

TEST_F(TimeMasterTest, ImmediateControlsLeaveTheFixedStepAlone) {
    master.SlowTime();
    master.SlowTime();
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.16f);
    master.PauseTime();
    EXPECT_EQ(time().TimeScale(), 0);
    master.RestoreTime();
    EXPECT_EQ(time().TimeScale(), 1);
    EXPECT_EQ(time().FixedDeltaTime(), kProjectStep);
}

TEST_F(TimeMasterTest, SmoothSlowDownGlidesWithTheFixedStepAndEndsExact) {
    master.SmoothSlowTime(-1);
    // First step at once: t = speed / |1 - 0.4| x the frame's real time.
    const float t = 1.6f / 0.6f * (1.0f / 60.0f);
    EXPECT_FLOAT_EQ(time().TimeScale(), 1 + (0.4f - 1) * t);
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), kProjectStep * time().TimeScale());
    float previous = time().TimeScale();
    int steps = 1;
    for (int frame = 0; frame < 600 && !Reached(0.4f); ++frame) {
        Step();
        if (time().TimeScale() != previous) ++steps;
        EXPECT_LT(time().TimeScale(), previous + 1e-6f);
        EXPECT_FLOAT_EQ(time().FixedDeltaTime(), kProjectStep * time().TimeScale());
        previous = time().TimeScale();
    }
    // t grows by 1.6 / 0.6 / 60 = 1 / 22.5 per step: the 23rd step passes 1.
    EXPECT_EQ(steps, 23);
    Step(2);
    EXPECT_EQ(time().TimeScale(), 1.0f * 0.4f);
    EXPECT_EQ(time().FixedDeltaTime(), kProjectStep * 0.4f);
}

TEST_F(TimeMasterTest, GlideIsPacedInRealTime) {
    master.SmoothSlowTime(-1);
    const int down = GlideFrames(0.4f);
    Step(4);  // a whole frame at the slow scale, so the frame's real time reads true
    master.SmoothRestoreTime();
    const int up = GlideFrames(1.0f);
    ASSERT_GT(down, 0);
    EXPECT_EQ(up, down);  // the same difference takes as long in slow motion
    EXPECT_EQ(time().FixedDeltaTime(), kProjectStep);
}

TEST_F(TimeMasterTest, SmoothSlowTimeIsRelativeToTheCurrentScale) {
    master.SlowTime();
    master.SmoothSlowTime(0.5f);
    EXPECT_GT(GlideFrames(0.4f * 0.5f), 0);
    EXPECT_EQ(time().FixedDeltaTime(), kProjectStep * (0.4f * 0.5f));
}

TEST_F(TimeMasterTest, RestoreFromAPauseIsImmediate) {
    master.PauseTime();
    master.SmoothRestoreTime();
    EXPECT_EQ(time().TimeScale(), 1);
    EXPECT_EQ(time().FixedDeltaTime(), kProjectStep);
    Step(5);
    EXPECT_EQ(time().TimeScale(), 1);
}

TEST_F(TimeMasterTest, ANewGlideReplacesTheRunningOne) {
    master.SmoothSlowTime(-1);
    Step(6);
    master.SmoothRestoreTime();
    EXPECT_GT(GlideFrames(1.0f), 0);
    Step(60);
    EXPECT_EQ(time().TimeScale(), 1);  // the slow-down does not come back
}

TEST_F(TimeMasterTest, ClearDuringAGlideRestoresAtOnceAndTheGlideGoesOn) {
    master.SmoothSlowTime(-1);
    Step(4);
    master.Clear();
    EXPECT_EQ(time().TimeScale(), 1);
    EXPECT_EQ(time().FixedDeltaTime(), kProjectStep);
    Step(2);
    EXPECT_LT(time().TimeScale(), 1);
    EXPECT_GT(GlideFrames(0.4f), 0);
}

TEST_F(TimeMasterTest, GlideBeforeAnyFrameStillEnds) {
    Scene fresh;
    TimeMaster& early = fresh.CreateObject("Time").AddComponent<TimeMaster>();
    early.SmoothSlowTime(-1);
    for (int frame = 0; frame < 600 && fresh.GetTime().TimeScale() != 0.4f; ++frame) {
        fresh.RunFrame(kFrame);
    }
    EXPECT_EQ(fresh.GetTime().TimeScale(), 0.4f);
}

}  // namespace
}  // namespace sizeway
