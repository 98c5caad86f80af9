// The movement loop of the motion effects: which t each step sees, frame by frame, when it
// finishes, and that a step can end it early. Every call goes into one list, compared whole.

#include <string>
#include <vector>

#include "core/anim/Tween.h"
#include "core/reflect/Reflection.h"
#include "support/SceneFixture.h"

namespace sizeway::testing {
namespace {

class TweenTest;

// A bare owner for the routine under test; its steps report to the test.
class TweenOwner : public Component {
  public:
    SIZEWAY_COMPONENT(TweenOwner, Component)
    static void Describe(TypeBuilder<TweenOwner>&) {}
    TweenTest* test = nullptr;
};

class TweenTest : public SceneFixture {
  protected:
    static constexpr float kQuarter = 0.1f;

    /// Starts a tween of `duration` whose steps stop it once `stopAt` steps have run (never
    /// when negative), after one frame of `kQuarter` seconds (a quarter of the usual duration, 0.4 s) so that the frame time is set.
    void Start(float duration, int stopAt = -1) {
        Step(1, kQuarter);
        stopAt_ = stopAt;
        owner = &scene.CreateObject("Owner").AddComponent<TweenOwner>();
        owner->test = this;
        TweenMotion motion;
        motion.duration = duration;
        motion.step = [](Component& self, const TweenEnds& ends, float t) {
            auto& test = *static_cast<TweenOwner&>(self).test;
            if (test.stopAt_ >= 0 && test.steps == test.stopAt_) return false;
            ++test.steps;
            test.calls.push_back(std::to_string(t).substr(0, 4));
            test.lastEnds = ends;
            return true;
        };
        motion.finish = [](Component& self) {
            static_cast<TweenOwner&>(self).test->calls.push_back("finish");
        };
        motion.ends.toPosition = {1, 2, 3};
        owner->StartRoutine(owner->Tween(motion));
    }

    TweenOwner* owner = nullptr;
    int steps = 0;
    std::vector<std::string> calls;
    TweenEnds lastEnds;

  private:
    int stopAt_ = -1;
};

// Start, middle and end: t runs from 0 in steps of the frame time over the duration, never
// reaching 1, then the finish; no duration finishes at once; a step can stop it unfinished.
TEST_F(TweenTest, StepsOncePerFrameFromZeroAndFinishesWithoutReachingOne) {
    struct Case {
        float duration;
        int stopAt;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0.4f, -1, {"0.00", "0.25", "0.50", "0.75", "finish"}},
        {0.24f, -1, {"0.00", "0.41", "0.83", "finish"}},
        {0.0f, -1, {"finish"}},
        {-1.0f, -1, {"finish"}},
        {0.4f, 2, {"0.00", "0.25"}},
        {0.4f, 0, {}},
    };
    for (const Case& c : cases) {
        steps = 0;
        calls.clear();
        Start(c.duration, c.stopAt);
        Step(8, kQuarter);
        EXPECT_EQ(calls, c.calls) << c.duration << " stop at " << c.stopAt;
    }
    EXPECT_EQ(lastEnds.toPosition, (Vector3{1, 2, 3})) << "the ends reach every step";
}

// Paused, each frame's step sees the same t again, so the moved thing stays where it is.
TEST_F(TweenTest, StandsStillWhileTheTimeScaleIsZero) {
    Start(0.4f);
    scene.GetTime().SetTimeScale(0);
    Step(3, kQuarter);
    scene.GetTime().SetTimeScale(1);
    Step(8, kQuarter);
    EXPECT_EQ(calls, (std::vector<std::string>{"0.00", "0.25", "0.25", "0.25", "0.25", "0.50",
                                               "0.75", "finish"}));
}

// The destroy takes effect at the end of the frame, after that frame's step: no step and no
// finish follow.
TEST_F(TweenTest, DiesWithItsOwner) {
    Start(0.4f);
    scene.Destroy(owner->GetGameObject());
    Step(8, kQuarter);
    EXPECT_EQ(calls, (std::vector<std::string>{"0.00", "0.25"}));
}

}  // namespace
}  // namespace sizeway::testing
