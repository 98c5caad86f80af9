/*
 * Drives coroutine routines, delayed calls by name and the frame pool through a fixture scene that
 * advances a frame at a time. Components record what ran: Runner appends to steps on each side of
 * a wait, and Caller stamps each operation with a frame number. Starting a routine or queuing a
 * call comes first, then stepping, and the record shows when the work resumed. The scene's time
 * scale is the shared state that separates scaled waits from real ones.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/object/RoutineFramePool.h"
#include "core/reflect/Reflection.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class Runner : public Component {
  public:
    SIZEWAY_COMPONENT(Runner, Component)
    std::vector<std::string> steps;
    int calls = 0;

    // Both parameters are by value so that the coroutine frame owns them; references to the
    // caller's temporaries would dangle once the first wait suspends.
    Routine Waits(WaitAwaiter wait, std::string name) {
        steps.push_back(name + " begin");
        co_await wait;
        steps.push_back(name + " end");
    }
    // Has no end of its own: it records one tick when started and one per frame until it is
    // stopped or its component is destroyed.
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine StopsItself() {
        steps.push_back("before");
        StopAllRoutines();
        co_await NextFrame();
        steps.push_back("after");
    }
    void Call() { ++calls; }
    // Registers the name that Invoke looks up; without it "Call" would be an unknown operation.
    static void Describe(TypeBuilder<Runner>& type) { type.Operation("Call", &Runner::Call); }
};

class RoutineTest : public testing::SceneFixture {
  protected:
    // Initialised after the fixture base, so the scene already exists here.
    Runner& runner = scene.CreateObject("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    runner.StartRoutine(runner.Waits(NextFrame(), "r"));
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"r begin"}));
    Step();
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"r begin", "r end"}));
    EXPECT_EQ(scene.Routines().Count(), 0);
}

struct WaitCase {
    const char* name;
    WaitAwaiter wait;
    float timeScale;
    int framesUntilDone;  // at 60 frames per second; -1: never within two seconds
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// Counts steps until the second entry appears. The cap of 120 frames is two seconds at 60 a
// second, and running into it without that entry gives -1.
TEST_P(RoutineWaitTest, ResumesAfterTheRightNumberOfFrames) {
    const WaitCase& c = GetParam();
    scene.GetTime().SetTimeScale(c.timeScale);
    runner.StartRoutine(runner.Waits(c.wait, "r"));
    int frames = 0;
    while (runner.steps.size() < 2 && frames < 120) {
        Step();
        ++frames;
    }
    EXPECT_EQ(runner.steps.size() < 2 ? -1 : frames, c.framesUntilDone);
}

// Half a second is 30 frames. At scale 0.4 a scaled wait of 0.4 s needs a whole real second, hence
// 60, while a real wait ignores the scale. The names become test names, so they hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RoutineWaitTest,
    ::testing::Values(WaitCase{"NextFrame", NextFrame(), 1, 1},
                      WaitCase{"EndOfFrame", EndOfFrame(), 1, 1},
                      WaitCase{"NextFrameAtScaleZero", NextFrame(), 0, 1},
                      WaitCase{"ScaledHalfSecond", WaitForSeconds(0.5f), 1, 30},
                      WaitCase{"ScaledAtScaleZero", WaitForSeconds(0.5f), 0, -1},
                      WaitCase{"ScaledAtScale04", WaitForSeconds(0.4f), 0.4f, 60},
                      WaitCase{"RealAtScaleZero", WaitForRealSeconds(0.5f), 0, 30},
                      WaitCase{"RealAtScale04", WaitForRealSeconds(0.5f), 0.4f, 30},
                      WaitCase{"ZeroSecondsWaitsAFrame", WaitForSeconds(0), 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The end-of-frame routine starts first yet finishes last within the same step, so the order comes
// from the kind of wait and not from the order of starting.
TEST_F(RoutineTest, EndOfFrameRunsAfterUpdateAndNextFrameWaits) {
    runner.StartRoutine(runner.Waits(EndOfFrame(), "end"));
    runner.StartRoutine(runner.Waits(NextFrame(), "next"));
    Step();
    EXPECT_EQ(runner.steps,
              (std::vector<std::string>{"end begin", "next begin", "next end", "end end"}));
}

TEST_F(RoutineTest, StopOneOrAll) {
    RoutineId a = runner.StartRoutine(runner.Forever());
    runner.StartRoutine(runner.Forever());
    Step();
    // Two ticks from the starts and two from the step; with one routine stopped, the next step
    // adds just one.
    EXPECT_EQ(runner.steps.size(), 4u);
    runner.StopRoutine(a);
    runner.StopRoutine(a);  // stopping twice is harmless
    Step();
    EXPECT_EQ(runner.steps.size(), 5u);
    runner.StopAllRoutines();
    Step();
    EXPECT_EQ(runner.steps.size(), 5u);
    EXPECT_EQ(scene.Routines().Count(), 0);
}

// Stopping does not unwind the running body: it carries on to its co_await and is never resumed,
// so "after" is not recorded.
TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    runner.StartRoutine(runner.StopsItself());
    Step(2);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"before"}));
    EXPECT_EQ(scene.Routines().Count(), 0);
}

TEST_F(RoutineTest, RoutinesDieWithTheirComponent) {
    runner.StartRoutine(runner.Forever());
    scene.Destroy(runner.GetGameObject());
    Step();
    EXPECT_EQ(scene.Routines().Count(), 0);
}

// 0.45 s falls short of 0.5 s, the second at scale zero adds nothing, and 0.1 s more makes 0.55 s.
// The final second shows that the call does not repeat.
TEST_F(RoutineTest, DelayedCallsRunOnceAfterScaledTime) {
    runner.Invoke("Call", 0.5f);
    StepSeconds(0.45f);
    EXPECT_EQ(runner.calls, 0);
    scene.GetTime().SetTimeScale(0);
    StepSeconds(1);
    EXPECT_EQ(runner.calls, 0);
    scene.GetTime().SetTimeScale(1);
    StepSeconds(0.1f);
    EXPECT_EQ(runner.calls, 1);
    StepSeconds(1);
    EXPECT_EQ(runner.calls, 1);
}

// Both calls share a name and a delay, so the one that still runs shows that destroying an object
// drops its own calls and no others.
TEST_F(RoutineTest, DelayedCallsDoNotRunAfterDestroy) {
    Runner& other = scene.CreateObject("other").AddComponent<Runner>();
    other.Invoke("Call", 0.1f);
    runner.Invoke("Call", 0.1f);
    scene.Destroy(other.GetGameObject());
    StepSeconds(0.5f);
    EXPECT_EQ(runner.calls, 1);
}

// Notes which of its operations ran in which frame; Chain queues A again at once.
class Caller : public Component {
  public:
    SIZEWAY_COMPONENT(Caller, Component)
    int frame = 0;
    std::vector<std::string> journal;
    void Note(const char* what) {
        journal.push_back(std::string(what) + "@" + std::to_string(frame));
    }
    void A() { Note("A"); }
    void B() { Note("B"); }
    void Chain() {
        Note("Chain");
        Invoke("A", 0);
    }
    static void Describe(TypeBuilder<Caller>& type) {
        type.Operation("A", &Caller::A)
            .Operation("B", &Caller::B)
            .Operation("Chain", &Caller::Chain);
    }
};

TEST_F(RoutineTest, DelayedCallsRunInTheFrameTheyFallDueInTheirOrder) {
    // At 60 frames a second. A call far off must not hold back one queued after it that falls
    // due sooner, nor a call with no time at all, which is due at once.
    Caller& caller = scene.CreateObject("caller").AddComponent<Caller>();
    caller.Invoke("B", 10);
    caller.Invoke("A", 0.1f);
    caller.Invoke("B", std::numeric_limits<float>::quiet_NaN());
    caller.Invoke("Chain", 0.05f);
    caller.Invoke("B", 0.05f);
    // The loop counter is the field that Note reads, so entries carry the right frame. It ends at
    // 13, the stamp of the later call.
    for (caller.frame = 1; caller.frame <= 12; ++caller.frame) Step();
    // 0.05 s is three frames and 0.1 s is six. Chain and B fall due together and run in the order
    // queued; the A that Chain queues with no delay runs in the next frame, 4, not within frame 3.
    EXPECT_EQ(caller.journal, (std::vector<std::string>{"B@1", "Chain@3", "B@3", "A@4", "A@6"}));
    scene.GetTime().SetTimeScale(0);
    caller.Invoke("A", 0);
    Step();
    EXPECT_EQ(caller.journal.back(), "A@13") << "no time need pass for a call due now";
}

TEST(RoutineFramePoolTest, FramesOfASizeAreReused) {
    if (!RoutineFramePool::Pooling()) GTEST_SKIP() << "sanitizer builds take frames from the heap";
    void* first = RoutineFramePool::Allocate(200);
    RoutineFramePool::Release(first, 200);
    void* again = RoutineFramePool::Allocate(193);  // the same 64-byte class (193-256)
    EXPECT_EQ(again, first);
    // The block is still held as again, so a request of the same class must get a different one.
    void* other = RoutineFramePool::Allocate(200);
    EXPECT_NE(other, again);
    void* large = RoutineFramePool::Allocate(1 << 16);  // beyond the classes: the heap
    RoutineFramePool::Release(large, 1 << 16);
    RoutineFramePool::Release(again, 193);
    RoutineFramePool::Release(other, 200);
}

TEST_F(RoutineTest, InvokingAnUnknownOperationIsLogged) {
    // No step follows, so the name has to be looked up and the failure logged inside Invoke
    // itself.
    runner.Invoke("Missing", 0);
    EXPECT_TRUE(log.Contains("Invoke: Runner has no operation named Missing"));
}

}  // namespace
}  // namespace sizeway
