/*
 * Checks which listeners an event channel calls, in what order and with which values, by having
 * them write lines to one journal that the test compares with an expected list. Two kinds of
 * listener are mixed: scene listeners, bound to an operation that Target registers by name, and
 * code listeners, given as a callable or as an object and a method. A call that is missing, extra
 * or out of place shows up as a different journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reflect/Reflection.h"
#include "support/AllocationCounter.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class Target : public Component {
  public:
    SIZEWAY_COMPONENT(Target, Component)
    std::vector<std::string>* journal = nullptr;
    void Hit() { journal->push_back("scene.Hit"); }
    void Take(float v) { journal->push_back("scene.Take " + std::to_string(static_cast<int>(v))); }
    void Method(int v) { journal->push_back("method " + std::to_string(v)); }
    void Other(int v) { journal->push_back("other " + std::to_string(v)); }
    static void Describe(TypeBuilder<Target>& type) {
        // Only Hit and Take can be found by name for a scene listener; Method and Other are
        // reached through a member pointer.
        type.Operation("Hit", &Target::Hit).Operation("Take", &Target::Take);
    }
};

class EventChannelTest : public testing::SceneFixture {
  protected:
    Target& MakeTarget() {
        auto& target = scene.CreateObject("target").AddComponent<Target>();
        // The listener methods use the journal without checking it, so it must be set before a
        // channel is raised.
        target.journal = &journal;
        return target;
    }
    std::function<void(int)> Note(const std::string& name) {
        // The name is captured by copy because the argument may be a temporary that is gone when
        // the channel is raised.
        return [this, name](int v) { journal.push_back(name + " " + std::to_string(v)); };
    }
    std::vector<std::string> journal;
};

TEST_F(EventChannelTest, SceneListenersRunFirstThenCodeListenersInOrderAdded) {
    Target& target = MakeTarget();
    EventChannel<int> channel;
    channel.AddListener(Note("first"));
    channel.AddSceneListener(&target, Target::StaticType().FindOperation("Hit"), {}, false);
    channel.AddListener(Note("second"));
    // With the last argument true the raised value is passed on, so Raise(4) gives "scene.Take 4".
    channel.AddSceneListener(&target, Target::StaticType().FindOperation("Take"), {}, true);
    channel.Raise(4);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"scene.Hit", "scene.Take 4", "first 4", "second 4"}));
}

TEST_F(EventChannelTest, SceneListenerWithAConstantIgnoresTheRaisedValue) {
    Target& target = MakeTarget();
    EventChannel<int> channel;
    channel.AddSceneListener(&target, Target::StaticType().FindOperation("Take"), Argument{9.0f},
                             false);
    channel.Raise(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"scene.Take 9"}));
}

TEST_F(EventChannelTest, RemoveAllListenersKeepsSceneListeners) {
    Target& target = MakeTarget();
    EventChannel<> channel;
    channel.AddSceneListener(&target, Target::StaticType().FindOperation("Hit"), {}, false);
    channel.AddListener([this] { journal.push_back("code"); });
    channel.RemoveAllListeners();
    channel.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"scene.Hit"}));
    // The scene listener has just run, yet the count is 0: it covers code listeners only.
    EXPECT_EQ(channel.ListenerCount(), 0);
}

TEST_F(EventChannelTest, RemovalByIdAndByMethod) {
    Target& target = MakeTarget();
    EventChannel<int> channel;
    ListenerId id = channel.AddListener(Note("lambda"));
    channel.AddListener(&target, &Target::Method);
    channel.AddListener(&target, &Target::Method);
    channel.Raise(1);
    channel.RemoveListener(id);
    // One call takes out both registrations of the method, so the second raise adds nothing.
    channel.RemoveListener(&target, &Target::Method);
    channel.Raise(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"lambda 1", "method 1", "method 1"}));
}

// A method listener added to a channel whose list has room allocates nothing (a hint's channels
// get one each time the hint shows), and each calls its own method on its own object.
TEST_F(EventChannelTest, MethodListenersAllocateNothingOnceTheListHasRoom) {
    Target& first = MakeTarget();
    Target& second = MakeTarget();
    EventChannel<int> channel;
    channel.AddListener(&first, &Target::Method);
    channel.AddListener(&second, &Target::Other);
    // Emptying the list keeps its room for two, which the counted additions below then fill.
    channel.RemoveAllListeners();
    const uint64_t before = testing::AllocationCount();
    channel.AddListener(&first, &Target::Other);
    channel.AddListener(&second, &Target::Method);
    EXPECT_EQ(testing::AllocationCount() - before, 0u);
    channel.Raise(3);
    channel.RemoveListener(&first, &Target::Other);
    channel.Raise(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"other 3", "method 3", "method 4"}));
}

TEST_F(EventChannelTest, ListenersOfDestroyedComponentsAreSkipped) {
    Target& target = MakeTarget();
    EventChannel<int> channel;
    channel.AddListener(&target, &Target::Method);
    channel.AddSceneListener(&target, Target::StaticType().FindOperation("Hit"), {}, false);
    scene.Destroy(target.GetGameObject());
    // Destruction happens at the end of a frame, so one must run before the raise.
    Step();
    channel.Raise(1);
    EXPECT_TRUE(journal.empty());
}

// Changes made while a channel is raised take effect from the next raise, except that a listener
// removed before its turn is not called.
TEST_F(EventChannelTest, ChangesDuringARaise) {
    EventChannel<int> channel;
    // Declared ahead of the first listener, which captures it by reference and reads the id only
    // when raised.
    ListenerId second = 0;
    channel.AddListener([&](int v) {
        journal.push_back("first " + std::to_string(v));
        if (v == 1) {
            channel.RemoveListener(second);
            channel.AddListener(Note("added"));
        }
    });
    second = channel.AddListener(Note("second"));
    channel.Raise(1);
    channel.Raise(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"first 1", "first 2", "added 2"}));
}

TEST_F(EventChannelTest, NestedRaisesAndRemoveAllDuringARaise) {
    EventChannel<int> channel;
    channel.AddListener([&](int v) {
        journal.push_back("outer " + std::to_string(v));
        // Raise(1) writes "outer 1" and raises 2 from inside; that writes "outer 2" and removes
        // everybody. "after" is then skipped in the inner raise and in the outer one it returns
        // to, and Raise(3) finds nobody.
        if (v == 1) channel.Raise(2);
        if (v == 2) channel.RemoveAllListeners();
    });
    channel.AddListener(Note("after"));
    channel.Raise(1);
    channel.Raise(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer 1", "outer 2"}));
    EXPECT_EQ(channel.ListenerCount(), 0);
}

TEST_F(EventChannelTest, CopiesCarrySceneListenersOnly) {
    Target& target = MakeTarget();
    EventChannel<> channel;
    channel.AddSceneListener(&target, Target::StaticType().FindOperation("Hit"), {}, false);
    channel.AddListener([this] { journal.push_back("code"); });
    EventChannel<> copy = channel;
    copy.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"scene.Hit"}));
}

}  // namespace
}  // namespace sizeway
