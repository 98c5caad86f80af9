/*
 * Checks that WindowPop ties a window's scale to its Animator: playing "Open" grows the visual
 * from about 0.85 to full size, and playing "Close" shrinks it back and leaves it there.
 */
#include <gtest/gtest.h>

#include "core/anim/Animator.h"
#include "support/SceneFixture.h"
#include "ui/WindowPop.h"

namespace sizeway {
namespace {

using WindowPopTest = testing::SceneFixture;

TEST_F(WindowPopTest, TheWindowGrowsInWhileOpeningAndShrinksWhileClosing) {
    GameObject& visual = scene.CreateObject("Window Visual");
    auto& animator = visual.AddComponent<Animator>();
    for (const char* name : {"Open", "Close"}) {
        AnimatorState state;
        state.name = state.clip = name;
        state.length = 0.3f;
        animator.states.push_back(state);
    }
    visual.AddComponent<WindowPop>();
    auto scale = [&] { return visual.GetTransform().LocalScale().x; };

    animator.Play("Open");
    Step();
    EXPECT_GT(scale(), 0.85f);
    EXPECT_LT(scale(), 1.0f);
    // 0.4 s outlasts the 0.3 s clip, so the check sees the resting scale.
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(scale(), 1.0f) << "open at full size";

    animator.Play("Close");
    Step(2);
    EXPECT_LT(scale(), 1.0f);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(scale(), 0.85f);
    // Depth keeps its scale while x shrinks.
    EXPECT_FLOAT_EQ(visual.GetTransform().LocalScale().z, 1.0f);
}

}  // namespace
}  // namespace sizeway
