/*
 * Checks the order of work within a scene's frame and which components get an Update in it. Probe
 * components write to a journal as they run, and a test steps the scene and compares the journal
 * with the expected order. The two parameterised suites share one pattern: bring a component out
 * of the frame's walk, apply a change either at once or through an action run inside another
 * component's Update, then compare the next two frames. The remaining tests cover the clock,
 * allocation on coming back into the walk, and components added during an Update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/reflect/Reflection.h"
#include "support/AllocationCounter.h"
#include "support/CaseName.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

// Notes every frame step it takes part in, to check the order the scene runs them in.
class StepProbe : public Component {
  public:
    SIZEWAY_COMPONENT(StepProbe, Component)
    std::vector<std::string>* journal = nullptr;

    // Puts one entry into each kind of frame step. The journal must be set first, since everything
    // started here writes to it.
    void Begin() {
        StartRoutine(NextFrameLoop());
        StartRoutine(EndOfFrameLoop());
        // A delay of zero still waits for the delayed step of the next frame: "delayed" comes
        // after "update" and "routine". The name matches the operation registered in Describe.
        Invoke("Delayed", 0);
        GetScene().SetRenderCallback([this](Scene&) { journal->push_back("render"); });
    }
    void Update() override { journal->push_back("update"); }
    void Delayed() { journal->push_back("delayed"); }
    void OnDestroy() override { journal->push_back("destroy"); }
    Routine NextFrameLoop() {
        for (;;) {
            // Waiting comes before writing, so each pass of the loop adds one entry per frame.
            co_await NextFrame();
            journal->push_back("routine");
        }
    }
    Routine EndOfFrameLoop() {
        for (;;) {
            co_await EndOfFrame();
            journal->push_back("end of frame");
        }
    }
    static void Describe(TypeBuilder<StepProbe>& type) {
        type.Operation("Delayed", &StepProbe::Delayed);
    }
};

using FrameTest = testing::SceneFixture;

TEST_F(FrameTest, StepsRunInTheDocumentedOrder) {
    std::vector<std::string> journal;
    auto& probe = scene.CreateObject("probe").AddComponent<StepProbe>();
    probe.journal = &journal;
    probe.Begin();
    // Asked for before the frame runs, yet the probe still takes part in all its steps and
    // "destroy" comes last.
    scene.Destroy(probe.GetGameObject());
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "routine", "delayed", "render",
                                                 "end of frame", "destroy"}));
}

TEST_F(FrameTest, ClockScalesFrameTimeAndRealTimeFollowsFrames) {
    Time& time = scene.GetTime();
    time.SetTimeScale(0.5f);
    // Sixty frames make one second of real time, which at half scale is 0.5 seconds of scene time.
    Step(60);
    EXPECT_FLOAT_EQ(time.DeltaTime(), kFrame * 0.5f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), kFrame);
    EXPECT_NEAR(time.SceneTime(), 0.5, 1e-4);
    EXPECT_NEAR(time.RealtimeSinceStartup(), 1.0, 1e-4);
    EXPECT_EQ(time.FrameCount(), 60u);
    // A negative scale is held at 0, so scene time can stop but not run backwards.
    time.SetTimeScale(-1);
    EXPECT_EQ(time.TimeScale(), 0);
    scene.RunFrame(10);  // a stall counts as the longest accepted frame
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), time.MaximumDeltaTime());
}

// Starts but has no Update of its own.
class StartOnly : public Component {
  public:
    SIZEWAY_COMPONENT(StartOnly, Component)
    std::vector<std::string>* journal = nullptr;
    void Start() override { journal->push_back("start " + GetGameObject().Name()); }
};

// Updates, noting its object's name.
class NamedUpdate : public Component {
  public:
    SIZEWAY_COMPONENT(NamedUpdate, Component)
    std::vector<std::string>* journal = nullptr;
    void Update() override { journal->push_back(GetGameObject().Name()); }
};

// A class below one with an Update inherits the work.
class InheritedUpdate : public NamedUpdate {
  public:
    SIZEWAY_COMPONENT(InheritedUpdate, NamedUpdate)
};

TEST_F(FrameTest, OnlyComponentsWithAnUpdateStayInTheFrameAndKeepTheirOrder) {
    // The answer comes from the class alone: these components belong to no object or scene.
    EXPECT_FALSE(StartOnly().UpdatesEachFrame());
    EXPECT_TRUE(NamedUpdate().UpdatesEachFrame());
    EXPECT_TRUE(InheritedUpdate().UpdatesEachFrame());

    std::vector<std::string> journal;
    // Creates an object whose component either updates each frame or only starts. The order of
    // calls is the order expected in the walk.
    auto add = [&](const char* name, bool updates) {
        GameObject& object = scene.CreateObject(name);
        if (updates) {
            object.AddComponent<InheritedUpdate>().journal = &journal;
        } else {
            object.AddComponent<StartOnly>().journal = &journal;
        }
        return &object;
    };
    add("a", true);
    add("quiet", false);
    GameObject* b = add("b", true);
    GameObject* late = add("late", false);
    // Disabled before its first frame, so its Start is held back and the first journal has no
    // "start late".
    late->GetComponent<StartOnly>()->SetEnabled(false);
    add("c", true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "start quiet", "b", "c"}));
    journal.clear();
    // The disabled one has not started and starts once enabled, in its place among the others.
    late->GetComponent<StartOnly>()->SetEnabled(true);
    // With b inactive the first of the two frames gives "a", "start late", "c". The second gives
    // only "a", "c", since Start runs once.
    b->SetActive(false);
    Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "start late", "c", "a", "c"}));
    journal.clear();
    // b goes back between a and c rather than to the end, while the new d comes last. As d is
    // added between frames, it updates in the very next one.
    b->SetActive(true);
    add("d", true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// Updates, noting its object's name, and runs a one-off action after that in its turn.
class ScriptedUpdate : public Component {
  public:
    SIZEWAY_COMPONENT(ScriptedUpdate, Component)
    std::vector<std::string>* journal = nullptr;
    std::function<void()> action;
    void Update() override {
        journal->push_back(GetGameObject().Name());
        // The field is emptied before the action is called, so the action runs in one Update only.
        if (action) std::exchange(action, nullptr)();
    }
};

// A component on an inactive object leaves the frame's walk; shown again it must have its turn
// exactly where it would have had it had it stayed: in the same frame when the walk has yet to
// reach its place.
struct RejoinCase {
    const char* name;
    // Called between frames; it may change the objects at once or leave an action for one of them
    // to run during the frame.
    std::function<void(std::vector<GameObject*>& objects)> change;  // a, b (hidden), c, d
    std::vector<std::string> frame;  // the journal of the frame that follows
    std::vector<std::string> next;   // and of the one after it
};

class RejoinFrame : public FrameTest, public ::testing::WithParamInterface<RejoinCase> {};

TEST_P(RejoinFrame, AtItsPlaceInTheOrder) {
    std::vector<std::string> journal;
    std::vector<GameObject*> objects;
    // Creation order sets the order of the walk, and the cases rely on these indices: a is 0, b is
    // 1, c is 2 and d is 3.
    for (const char* name : {"a", "b", "c", "d"}) {
        GameObject& object = scene.CreateObject(name);
        object.AddComponent<ScriptedUpdate>().journal = &journal;
        objects.push_back(&object);
    }
    Step();
    // The first frame has all four update; the second shows that b has left the walk, which is
    // where each case begins.
    objects[1]->SetActive(false);
    Step();
    ASSERT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d", "a", "c", "d"}));
    journal.clear();
    GetParam().change(objects);
    Step();
    EXPECT_EQ(journal, GetParam().frame) << GetParam().name;
    journal.clear();
    Step();
    EXPECT_EQ(journal, GetParam().next) << GetParam().name;
}

// Makes a change that has the object at the given index show b during its own Update. Index 0
// comes before b's place, so b still updates in that frame; index 2 comes after it, so b waits for
// the next one.
auto ShownBy(std::size_t by) {
    return [by](std::vector<GameObject*>& objects) {
        GameObject* b = objects[1];
        objects[by]->GetComponent<ScriptedUpdate>()->action = [b] { b->SetActive(true); };
    };
}

using Journal = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Cases, RejoinFrame,
    ::testing::Values(RejoinCase{"shown between frames",
                                 [](std::vector<GameObject*>& objects) {
                                     objects[1]->SetActive(true);
                                 },
                                 Journal{"a", "b", "c", "d"}, Journal{"a", "b", "c", "d"}},
                      RejoinCase{"shown by one before it", ShownBy(0), Journal{"a", "b", "c", "d"},
                                 Journal{"a", "b", "c", "d"}},
                      RejoinCase{"shown by one after it", ShownBy(2), Journal{"a", "c", "d"},
                                 Journal{"a", "b", "c", "d"}},
                      RejoinCase{"shown and hidden again before its turn",
                                 [](std::vector<GameObject*>& objects) {
                                     GameObject* b = objects[1];
                                     objects[0]->GetComponent<ScriptedUpdate>()->action = [b] {
                                         // Both calls happen within a's turn, so b is hidden again
                                         // when the walk gets to its place and must not update.
                                         b->SetActive(true);
                                         b->SetActive(false);
                                     };
                                 },
                                 Journal{"a", "c", "d"}, Journal{"a", "c", "d"}},
                      RejoinCase{"shown by one before it, and c hidden by it",
                                 [](std::vector<GameObject*>& objects) {
                                     GameObject* b = objects[1];
                                     GameObject* c = objects[2];
                                     objects[0]->GetComponent<ScriptedUpdate>()->action = [b] {
                                         b->SetActive(true);
                                     };
                                     // This runs in b's own turn, so it also needs b to have
                                     // rejoined in the same frame. c is hidden just before its
                                     // turn and stays hidden, which leaves "a", "b", "d" in both
                                     // frames.
                                     b->GetComponent<ScriptedUpdate>()->action = [c] {
                                         c->SetActive(false);
                                     };
                                 },
                                 Journal{"a", "b", "d"}, Journal{"a", "b", "d"}}),
    testing::CaseName());

// Works while it has turns left and pauses its updates once it has none; Give hands it more and
// resumes it, so its turns must fall exactly where an Update that returned early would have
// done its work.
class Waiter : public Component {
  public:
    SIZEWAY_COMPONENT(Waiter, Component)
    std::vector<std::string>* journal = nullptr;
    int turns = 0;
    int updates = 0;  // every Update, idle ones included
    // Safe to call between frames or from another component's Update; whether the turn falls in
    // the current frame depends on whether the walk has passed this place.
    void Give(int more) {
        turns += more;
        ResumeUpdates();
    }
    void Update() override {
        ++updates;
        // The pause comes one Update after the last turn is spent. After Give(1) the first Update
        // works and brings turns to 0, and the next finds none, writes nothing and pauses.
        if (turns == 0) return PauseUpdates();
        --turns;
        journal->push_back(GetGameObject().Name());
    }
};

struct WaitCase {
    const char* name;
    // a (ScriptedUpdate), w (Waiter, idle and paused), c (ScriptedUpdate, acts when asked)
    std::function<void(ScriptedUpdate& a, Waiter& w, ScriptedUpdate& c)> change;
    std::vector<std::string> frame;  // the journal of the frame that follows
    std::vector<std::string> next;   // and of the one after it
};

class PausedUpdates : public FrameTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(PausedUpdates, ResumeAtTheirPlaceInTheOrder) {
    std::vector<std::string> journal;
    auto& a = scene.CreateObject("a").AddComponent<ScriptedUpdate>();
    auto& w = scene.CreateObject("w").AddComponent<Waiter>();
    auto& c = scene.CreateObject("c").AddComponent<ScriptedUpdate>();
    a.journal = w.journal = c.journal = &journal;
    // w starts with no turns, so it pauses in the first frame and is left out of the second; that
    // is why its count of updates is 1 and not 2.
    Step(2);
    ASSERT_EQ(journal, (std::vector<std::string>{"a", "c", "a", "c"}));
    ASSERT_EQ(w.updates, 1) << "paused after its first idle Update";
    journal.clear();
    GetParam().change(a, w, c);
    Step();
    EXPECT_EQ(journal, GetParam().frame) << GetParam().name;
    journal.clear();
    Step();
    EXPECT_EQ(journal, GetParam().next) << GetParam().name;
}

using Turns = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Cases, PausedUpdates,
    ::testing::Values(WaitCase{"idle", [](ScriptedUpdate&, Waiter&, ScriptedUpdate&) {},
                               Turns{"a", "c"}, Turns{"a", "c"}},
                      WaitCase{"resumed between frames",
                               [](ScriptedUpdate&, Waiter& w, ScriptedUpdate&) { w.Give(1); },
                               Turns{"a", "w", "c"}, Turns{"a", "c"}},
                      WaitCase{"resumed by one before it",
                               [](ScriptedUpdate& a, Waiter& w, ScriptedUpdate&) {
                                   // Two turns cover both frames, so w shows in each; with one
                                   // turn it would be missing from the second.
                                   a.action = [&w] { w.Give(2); };
                               },
                               Turns{"a", "w", "c"}, Turns{"a", "w", "c"}},
                      WaitCase{"resumed by one after it",
                               [](ScriptedUpdate&, Waiter& w, ScriptedUpdate& c) {
                                   // c acts after w's place has gone by, so the turn is kept for
                                   // the next frame.
                                   c.action = [&w] { w.Give(1); };
                               },
                               Turns{"a", "c"}, Turns{"a", "w", "c"}},
                      WaitCase{"resumed while hidden, then shown",
                               [](ScriptedUpdate& a, Waiter& w, ScriptedUpdate&) {
                                   w.GetGameObject().SetActive(false);
                                   // Resuming while hidden must not be lost, nor bring w into the
                                   // walk yet. Once a shows it, w has its one turn in that same
                                   // frame and is idle in the next.
                                   w.Give(1);
                                   a.action = [&w] { w.GetGameObject().SetActive(true); };
                               },
                               Turns{"a", "w", "c"}, Turns{"a", "c"}},
                      WaitCase{"shown again while paused",
                               [](ScriptedUpdate&, Waiter& w, ScriptedUpdate&) {
                                   // No turns are given here, so w adds nothing to the journal,
                                   // and a and c keep their order.
                                   w.GetGameObject().SetActive(false);
                                   w.GetGameObject().SetActive(true);
                               },
                               Turns{"a", "c"}, Turns{"a", "c"}},
                      WaitCase{"paused again and resumed before the walk passed it",
                               [](ScriptedUpdate& a, Waiter& w, ScriptedUpdate&) {
                                   w.Give(1);
                                   // w is already due in this frame when a pauses and resumes it
                                   // ahead of its place; it must still get its single turn there.
                                   a.action = [&w] {
                                       w.PauseUpdates();
                                       w.ResumeUpdates();
                                   };
                               },
                               Turns{"a", "w", "c"}, Turns{"a", "c"}}),
    testing::CaseName());

TEST_F(FrameTest, ComingBackIntoTheWalkAllocatesNothing) {
    // Shown again, or resumed, among others that update: the frames that take them back must
    // not allocate (a racing frame takes coin and door effects back this way).
    std::vector<std::string> journal;
    std::vector<GameObject*> objects;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        GameObject& object = scene.CreateObject(name);
        object.AddComponent<ScriptedUpdate>().journal = &journal;
        objects.push_back(&object);
    }
    auto& w = scene.CreateObject("w").AddComponent<Waiter>();
    w.journal = &journal;
    // A cycle writes 14 entries at most, so the journal never grows while allocations are counted,
    // and clear keeps its room.
    journal.reserve(256);
    // One round hides b and d for a frame, then brings them back together with w.
    auto cycle = [&] {
        objects[1]->SetActive(false);
        objects[3]->SetActive(false);
        Step();
        objects[1]->SetActive(true);
        objects[3]->SetActive(true);
        w.Give(1);
        // The first frame uses up w's turn; the second lets it find none and pause, so the next
        // round starts with w out of the walk again.
        Step(2);
        journal.clear();
    };
    // A first round is run uncounted, so that storage which grows on first use is already there;
    // only later rounds must allocate nothing.
    cycle();
    const uint64_t before = testing::AllocationCount();
    for (int i = 0; i < 3; ++i) cycle();
    EXPECT_EQ(testing::AllocationCount() - before, 0u);
}

TEST_F(FrameTest, ComponentsAddedDuringUpdateFirstUpdateNextFrame) {
    struct Spawner : Component {
        // This local type gives Component's type information as its own instead of declaring
        // itself with the macro used by the other components.
        const TypeInfo& GetType() const override { return Component::StaticType(); }
        std::vector<std::string>* journal = nullptr;
        void Update() override {
            journal->push_back("spawner");
            if (!spawned) {
                // Set here and on the child, so only the first spawner ever creates an object and
                // the entries can be counted.
                spawned = true;
                auto& child = GetScene().CreateObject("child").AddComponent<Spawner>();
                child.journal = journal;
                child.spawned = true;
            }
        }
        bool spawned = false;
    };
    std::vector<std::string> journal;
    auto& spawner = scene.CreateObject("s").AddComponent<Spawner>();
    spawner.journal = &journal;
    Step();
    // One entry means the child, though created during the walk, had no turn in that frame. The
    // second frame adds one from each, and as the journal is not cleared the total is 3.
    EXPECT_EQ(journal.size(), 1u);
    Step();
    EXPECT_EQ(journal.size(), 3u);
}

}  // namespace
}  // namespace sizeway
