/*
 * Checks that a component added to a scene starts its routine at once and then gets one update and
 * one routine step per frame.
 */
#include "core/Reflection.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class Counter : public Component {
public:
    SIZEWAY_COMPONENT(Counter, Component)
    int updates = 0;
    int ticks = 0;
    void Awake() override { StartRoutine(Tick()); }
    void Update() override { ++updates; }
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

using Smoke = testing::SceneFixture;

TEST_F(Smoke, UpdatesAndRoutinesRun) {
    auto& counter = scene.CreateObject("A").AddComponent<Counter>();
    EXPECT_EQ(counter.ticks, 1);
    Step(3);
    EXPECT_EQ(counter.updates, 3);
    // One tick from Awake plus one per step: 1 + 3.
    EXPECT_EQ(counter.ticks, 4);
}

}  // namespace
}  // namespace sizeway
