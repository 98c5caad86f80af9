/*
 * Loads a scene with one Animator, changes its parameters, steps frames and checks which state it
 * is in and how far its clip has played. Setting a parameter only prepares a transition, which is
 * taken in a later step, while Play and PlayAt switch at once. The states form small loops around
 * Run: Jump returns by its exit time, Crouch when its Bool is cleared, and Wave is entered from
 * any state when Lane is 3. Each test loads the scene anew, so no parameter carries over to the
 * next.
 */
#include "core/anim/Animator.h"
#include "core/load/CoreTypes.h"
#include "core/load/SceneLoader.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

// A runner's controller as a scene describes it.
constexpr const char* kScene = R"({"objects": [{"name": "Runner", "components": [{
    "type": "Animator", "fields": {
        "defaultState": "Run",
        "parameters": [
            {"name": "Jump", "type": "Trigger"},
            {"name": "Crouch", "type": "Bool"},
            {"name": "Speed", "type": "Float", "default": 1},
            {"name": "Lane", "type": "Int"}],
        "states": [
            {"name": "Idle", "clip": "idle", "length": 2, "loop": true},
            {"name": "Run", "clip": "run", "length": 0.5, "loop": true, "transitions": [
                {"to": "Jump", "parameter": "Jump"},
                {"to": "Crouch", "parameter": "Crouch"},
                {"to": "Idle", "parameter": "Speed", "condition": "Less", "threshold": 0.1}]},
            {"name": "Jump", "clip": "jump", "length": 1, "transitions": [
                {"to": "Run", "condition": "None", "exitTime": 1}]},
            {"name": "Crouch", "clip": "crouch", "length": 1, "transitions": [
                {"to": "Run", "parameter": "Crouch", "condition": "IfNot"}]},
            {"name": "Wave", "clip": "idle", "length": 2}],
        "anyStateTransitions": [{"to": "Wave", "parameter": "Lane", "condition": "Equals",
                                 "threshold": 3}]}}]}]})";

class AnimatorPlayback : public testing::SceneFixture {
  protected:
    // The types must be registered before the scene is loaded, since the loader looks up the name
    // "Animator" among them.
    AnimatorPlayback() {
        RegisterCoreTypes(types);
        std::vector<std::string> errors;
        bool loaded = SceneLoader(types).LoadText(scene, kScene, "animator", errors);
        EXPECT_TRUE(loaded) << (errors.empty() ? "" : errors.front());
        animator = scene.Find("Runner")->GetComponent<Animator>();
    }
    TypeRegistry types;
    // Points into the scene, which owns the component; the fixture must not delete it.
    Animator* animator = nullptr;
};

// Normalized time is the share of the clip played: 15 frames are 0.25 s, half of the 0.5 s clip.
// Thirty more make 1.5 clips, and a looping clip reports only the part after the last whole one.
TEST_F(AnimatorPlayback, StartsInTheDefaultStateAndAdvancesByClipLength) {
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentState(), "Run");
    EXPECT_EQ(animator->CurrentClip(), "run");
    Step(15, 1.0f / 60);  // a quarter second of a half-second clip
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-3f);
    Step(30, 1.0f / 60);  // loops: 1.5 clips in total
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-3f);
}

TEST_F(AnimatorPlayback, SpeedScalesAndADisabledAnimatorStands) {
    // At half speed 15 frames advance the clip by 0.125 s, a quarter of its 0.5 s.
    animator->speed = 0.5f;
    Step(15);
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-3f);
    animator->SetEnabled(false);
    Step(15);
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-3f);
}

TEST_F(AnimatorPlayback, TriggerIsConsumedByTheTransitionItTakes) {
    animator->SetTrigger("Jump");
    // A trigger that is set reads as true through GetBool, so the tests can see when it is
    // consumed.
    EXPECT_TRUE(animator->GetBool("Jump"));
    Step();
    EXPECT_EQ(animator->CurrentState(), "Jump");
    EXPECT_FALSE(animator->GetBool("Jump"));
    // A one-shot clip holds at its end, and leaves through its exit time.
    StepSeconds(0.5f);
    EXPECT_EQ(animator->CurrentState(), "Jump");
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 0.02f);
    // This brings the time in Jump to about 1.05 s, past the exit time at the end of its
    // one-second clip.
    StepSeconds(0.55f);
    EXPECT_EQ(animator->CurrentState(), "Run");
}

TEST_F(AnimatorPlayback, TriggerStaysSetUntilConsumedOrReset) {
    animator->Play("Crouch");
    // Set before the first step, because Crouch is left for Run as soon as its Bool is clear.
    animator->SetBool("Crouch", true);
    animator->SetTrigger("Jump");
    Step(10);
    EXPECT_EQ(animator->CurrentState(), "Crouch");
    EXPECT_TRUE(animator->GetBool("Jump")) << "no transition from Crouch reads Jump";
    // The reset comes before Crouch is cleared; otherwise Run would be entered with Jump still set
    // and would pass straight on to it.
    animator->ResetTrigger("Jump");
    animator->SetBool("Crouch", false);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Run");
    Step(5);
    EXPECT_EQ(animator->CurrentState(), "Run") << "the reset trigger must not fire later";
}

TEST_F(AnimatorPlayback, BoolHoldsAStateUntilCleared) {
    animator->SetBool("Crouch", true);
    Step(30);
    EXPECT_EQ(animator->CurrentState(), "Crouch");
    EXPECT_TRUE(animator->GetBool("Crouch"));
    animator->SetBool("Crouch", false);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Run");
}

TEST_F(AnimatorPlayback, FloatAndIntegerConditions) {
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1);
    // 0 is below the threshold of 0.1, so Run gives way to Idle.
    animator->SetFloat("Speed", 0);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // Idle has no transitions of its own, so only the one from any state can lead on to Wave.
    animator->SetInteger("Lane", 3);
    EXPECT_EQ(animator->GetInteger("Lane"), 3);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Wave");
    Step(5);
    // Lane stays 3, so the condition holds in every frame. A restart each time would keep the
    // value near 0, but five frames of a two-second clip give about 0.042.
    EXPECT_NEAR(animator->NormalizedTime(), 5.0f / 60 / 2, 1e-3f) << "no restart from any state";
}

TEST_F(AnimatorPlayback, PlaySwitchesAtOnce) {
    Step(10);
    animator->Play("Idle");
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(animator->NormalizedTime(), 0);
    animator->PlayAt("Jump", 0.75f);
    EXPECT_EQ(animator->NormalizedTime(), 0.75f);
}

// Five states share four clips: Wave uses "idle" again, which is listed once, at the place of the
// first state that has it.
TEST_F(AnimatorPlayback, ClipsAreListedOnceWithTheirLengths) {
    std::vector<AnimationClip> clips = animator->GetClips();
    ASSERT_EQ(clips.size(), 4u);
    EXPECT_EQ(clips[0].name, "idle");
    EXPECT_FLOAT_EQ(clips[0].length, 2);
    EXPECT_EQ(clips[1].name, "run");
    EXPECT_FLOAT_EQ(clips[1].length, 0.5f);
    EXPECT_EQ(clips[3].name, "crouch");
}

TEST_F(AnimatorPlayback, UnknownNamesLogOneLineAndChangeNothing) {
    animator->SetBool("Fly", true);
    animator->Play("Swim");
    // This name exists but has another type, so it is refused as well and Crouch keeps its value.
    animator->SetFloat("Crouch", 2);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Animator on Runner: no parameter named \"Fly\"",
                               "Animator on Runner: no state named \"Swim\"",
                               "Animator on Runner: parameter \"Crouch\" is a Bool, not a Float"}));
    EXPECT_EQ(animator->CurrentState(), "Run");
    EXPECT_FALSE(animator->GetBool("Crouch"));
}

TEST_F(AnimatorPlayback, UnscaledTimePlaysWhilePaused) {
    // With a time scale of 0 the frames pass but scaled time stands still, so only an animator on
    // unscaled time moves.
    scene.GetTime().SetTimeScale(0);
    Step(15);
    EXPECT_EQ(animator->NormalizedTime(), 0);
    animator->unscaledTime = true;
    Step(15);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-3f);
}

TEST_F(AnimatorPlayback, ATransitionFollowsItsParameterWhenTheListChanges) {
    // The transitions have read their parameters once; a later parameter of the same name then
    // counts instead, and a renamed one no longer does.
    Step();
    // Growing the list may move its storage, so a transition cannot rely on a place in it
    // remembered from the first step. The new entry has the value 1, which counts as true, while
    // the first Crouch is clear.
    animator->parameters.push_back({"Crouch", AnimatorParameterType::Bool, 1});
    Step();
    EXPECT_EQ(animator->CurrentState(), "Crouch") << "the last Crouch is set";
    animator->parameters.back().name = "Kneel";
    Step();
    EXPECT_EQ(animator->CurrentState(), "Run") << "the Crouch left is clear";
    animator->parameters[1].name = "Duck";
    // The renamed entry is set to true, so a transition still reading its old place would keep the
    // animator in Crouch.
    animator->SetBool("Duck", true);
    animator->parameters.back().name = "Crouch";
    // The type must change before SetFloat, which refuses a parameter of another type. IfNot then
    // holds for a Float of 0.
    animator->parameters.back().type = AnimatorParameterType::Float;
    animator->SetFloat("Crouch", 0);
    animator->Play("Crouch");
    Step();
    EXPECT_EQ(animator->CurrentState(), "Run") << "Crouch now reads the renamed last one";
}

// The copy is made before any parameter is changed, so setting one on it must leave the original
// in Run.
TEST_F(AnimatorPlayback, InstantiatedCopyHasItsOwnParameters) {
    GameObject& copy = scene.Instantiate(*scene.Find("Runner"));
    Animator& other = *copy.GetComponent<Animator>();
    other.SetBool("Crouch", true);
    Step();
    EXPECT_EQ(other.CurrentState(), "Crouch");
    EXPECT_EQ(animator->CurrentState(), "Run");
}

}  // namespace
}  // namespace sizeway
