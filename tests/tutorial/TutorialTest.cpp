// Tutorial: the slider hint and its countdown, stages started by name, their target window,
// timers, slow-down and the break on the player's death.

#include "flow/GameMaster.h"
#include "support/SceneFixture.h"
#include "tutorial/TutorialMaster.h"

namespace sizeway::testing {
namespace {

// Puts a TutorialMaster together with the slider, clock, input, game and runner it works with. A
// test adds stages with MakeStage, starts them by name, moves the runner's scale and steps the
// scene, then checks the stage's flags and the log in `calls`. The runner starts at 0.5, outside
// the 0.6 to 0.8 window several tests use, so such a stage does not end by itself at minTime. Many
// timings here lean on the stage defaults, a minTime of about 2 seconds and a maxTime of about 10.
class TutorialTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        slider = &scene.CreateObject("SliderHint");
        slider->SetActive(false);
        timeMaster = &scene.CreateObject("Time").AddComponent<TimeMaster>();
        input = &scene.CreateObject("Input").AddComponent<InputMaster>();
        // Without its references the game controller stays idle; only its channel is used.
        game = &scene.CreateObject("Game").AddComponent<GameMaster>();
        master = &scene.CreateObject("Tutorial").AddComponent<TutorialMaster>();
        master->tutorialSlider = slider;
        master->timeMaster = timeMaster;
        master->inputMaster = input;
        master->gameMaster = game;
        // The player's runner, without body or road: the scale the stages judge.
        runner = &scene.CreateObject("Runner").AddComponent<HumanPlayer>();
        runner->ChangeScale(0.5f);
        game->humanPlayer = runner;
        overlayParent = &scene.CreateObject("OverlayParent");
    }

    // A bound of -1 means it isn't set; with both left out the stage has no window and runs until
    // maxTime, EndStage or the player's death. Both events are logged by name to `calls`, and the
    // stage joins the master's list, where StartTutorialStage finds it.
    TutorialStage& MakeStage(const std::string& name, float minScale = -1, float maxScale = -1) {
        TutorialStage& stage = scene.CreateObject("Stage" + name).AddComponent<TutorialStage>();
        stage.name = name;
        stage.endTutorialMinScale = minScale;
        stage.endTutorialMaxScale = maxScale;
        stage.onStart.AddListener(
            [this](TutorialStage* s) { calls.push_back("start " + s->name); });
        stage.onEnd.AddListener([this](TutorialStage* s) { calls.push_back("end " + s->name); });
        master->tutorialStages.emplace_back(&stage);
        return stage;
    }
    /// A drag value for scale `s`: the runner takes it first, as the game wires it.
    void DragToScale(float s) {
        // Scales from 0 to 1 become drag values from -1 to 1, so 0.7 is sent as 0.4. The stage
        // judges the runner's scale, so with the two calls swapped it would look at the old one
        // when the event is raised.
        runner->ChangeScaleCorrected(s * 2 - 1);
        input->onDragPosChanged.Raise(s * 2 - 1);
    }

    GameObject* slider = nullptr;
    TimeMaster* timeMaster = nullptr;
    InputMaster* input = nullptr;
    GameMaster* game = nullptr;
    HumanPlayer* runner = nullptr;
    TutorialMaster* master = nullptr;
    GameObject* overlayParent = nullptr;
    std::vector<std::string> calls;
};

TEST_F(TutorialTest, SliderHintHidesAfterItsDurationOrWhenAStageStarts) {
    master->StartSliderTutorial();
    EXPECT_TRUE(slider->ActiveSelf());
    master->StartSliderCountdown();
    // The hint's duration is about 4 seconds: still shown at 3.9, gone at 4.1.
    StepSeconds(3.9f);
    EXPECT_TRUE(slider->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(slider->ActiveSelf());

    MakeStage("Drag");
    master->StartSliderTutorial();
    master->StartTutorialStage("Drag");
    EXPECT_FALSE(slider->ActiveSelf());
}

TEST_F(TutorialTest, AnEarlierPendingHideStillFires) {
    master->StartSliderTutorial();
    master->StartSliderCountdown();
    StepSeconds(3);
    // Showing the hint again does not cancel the first countdown: at 3 + 1.1 = 4.1 seconds it
    // hides the hint, just 1.1 seconds after this call.
    master->StartSliderTutorial();  // the next level is created
    StepSeconds(1.1f);
    EXPECT_FALSE(slider->ActiveSelf());
}

TEST_F(TutorialTest, TheCountdownCountsScaledTime) {
    master->StartSliderTutorial();
    master->StartSliderCountdown();
    scene.GetTime().SetTimeScale(0.5f);
    // At half speed 7.9 real seconds are 3.95 scaled ones, short of 4, and 8.1 are 4.05.
    StepSeconds(7.9f);
    EXPECT_TRUE(slider->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(slider->ActiveSelf());
}

struct WindowCase {
    float scale;
    bool ends;
};

TEST_F(TutorialTest, WindowBoundsAreInclusiveAfterMinTime) {
    TutorialStage& stage = MakeStage("Grow", 0.6f, 0.8f);
    const WindowCase cases[] = {
        {0.59f, false}, {0.6f, true}, {0.7f, true}, {0.8f, true}, {0.81f, false}};
    for (const WindowCase& c : cases) {
        master->StartTutorialStage("Grow");
        // Moves the runner out of the window first. The case before may have left it at 0.7, and
        // the stage would then end at minTime, ahead of the drag under test.
        DragToScale(0.1f);
        StepSeconds(2.1f);
        ASSERT_TRUE(stage._isRunning);
        DragToScale(c.scale);
        EXPECT_EQ(!stage._isRunning, c.ends) << c.scale;
        // The cases 0.59 and 0.81 leave the stage running, and a start of a running stage is
        // ignored, so it has to be ended before the next case.
        stage.EndStage();
    }
}

TEST_F(TutorialTest, ADragIntoTheWindowDuringMinTimeEndsTheStageAtMinTime) {
    TutorialStage& stage = MakeStage("Grow", 0.6f, 0.8f);
    master->StartTutorialStage("Grow");
    StepSeconds(0.5f);
    DragToScale(0.7f);
    EXPECT_TRUE(stage._isRunning);
    // Takes the run to 1.9 seconds, just short of the default minTime; the next step to 2.1 passes
    // it, and the scale of 0.7 kept from the early drag ends the stage.
    StepSeconds(1.4f);
    EXPECT_TRUE(stage._isRunning);
    StepSeconds(0.2f);
    EXPECT_FALSE(stage._isRunning);
    EXPECT_TRUE(stage._isComplete);
    EXPECT_EQ(calls, (std::vector<std::string>{"start Grow", "end Grow"}));
    EXPECT_EQ(input->onDragPosChanged.ListenerCount(), 0) << "the drag subscription is removed";
}

// The runner's scale when the stage starts, with no drag at all: the two stages of the shipped
// levels, a tall window and a flat one, each with the runner inside and outside it.
TEST_F(TutorialTest, AStageJudgesTheScaleTheRunnerHasWithoutADrag) {
    struct Case {
        const char* stage;
        float lo, hi, held;
        bool endsAtMinTime;
    };
    const Case cases[] = {{"GrowTall", 0.55f, 1, 0.7f, true},
                          {"GrowTall", 0.55f, 1, 0.5f, false},
                          {"ShrinkFlat", 0, 0.3f, 0.5f, false},
                          {"ShrinkFlat", 0, 0.3f, 0.2f, true}};
    for (const Case& c : cases) {
        TutorialStage& stage = MakeStage(c.stage, c.lo, c.hi);
        // At 1.05 seconds minTime has passed and maxTime is far off, so an end seen there comes
        // from the scale check.
        stage.minTime = 1;
        stage.maxTime = 6;
        runner->ChangeScale(c.held);
        master->StartTutorialStage(c.stage);
        StepSeconds(1.05f);
        EXPECT_EQ(!stage._isRunning, c.endsAtMinTime) << c.stage << " held at " << c.held;
        stage.EndStage();
        // Two cases share each name, and stages of one name start together; a stage kept from an
        // earlier case would run alongside the new one.
        master->tutorialStages.clear();
    }
}

// Every frame counts, not only the frames with a drag: the scale the runner reaches after the
// finger has stopped (the input's glide, a restart) ends the stage within a frame, and the value
// a previous run of the stage ended on no longer decides the next run.
TEST_F(TutorialTest, TheRunnersScaleIsReadEveryFrame) {
    TutorialStage& stage = MakeStage("Shrink", 0, 0.2f);
    master->StartTutorialStage("Shrink");
    StepSeconds(2.05f);
    ASSERT_TRUE(stage._isRunning) << "the runner stands at 0.5";
    runner->ChangeScale(0.1f);
    Step();
    EXPECT_FALSE(stage._isRunning);
    EXPECT_TRUE(stage._isComplete);

    // Changed before the restart: the last run ended on 0.1, and reusing that value would end this
    // one at minTime.
    runner->ChangeScale(0.9f);
    master->StartTutorialStage("Shrink");
    StepSeconds(2.05f);
    EXPECT_TRUE(stage._isRunning) << "the runner is outside the window now";
    // 2.05 + 8 = 10.05 seconds, just over the default maxTime.
    StepSeconds(8);
    EXPECT_FALSE(stage._isRunning) << "maxTime ends it";
}

TEST_F(TutorialTest, AStageWithOneBoundAtMinusOneIgnoresDragsButChecksTheScaleAtMinTime) {
    TutorialStage& stage = MakeStage("Half", -1, 0.5f);
    master->StartTutorialStage("Half");
    EXPECT_EQ(input->onDragPosChanged.ListenerCount(), 0);
    // The stage isn't subscribed, but this still moves the runner, and that scale is what the
    // check at minTime reads.
    DragToScale(0.9f);
    StepSeconds(2.05f);
    EXPECT_TRUE(stage._isRunning) << "the runner is at 0.9, above the upper bound";
    stage.EndStage();

    master->StartTutorialStage("Half");
    DragToScale(0.4f);
    StepSeconds(1);
    EXPECT_TRUE(stage._isRunning) << "without a window only the check at minTime ends it";
    StepSeconds(1.05f);
    EXPECT_FALSE(stage._isRunning);
}

TEST_F(TutorialTest, MaxTimeCountsRealTimeWhileTheStageSlowsTimeDown) {
    TutorialStage& stage = MakeStage("Slow");
    stage.slowdownTime = true;
    stage.maxTime = 3;
    master->StartTutorialStage("Slow");
    StepSeconds(1);
    EXPECT_LT(scene.GetTime().TimeScale(), 0.9f);
    // Real time is now 2.9 of 3 seconds, then 3.1. With the scale under 0.9, a scaled clock would
    // be at most about 1 + 2.1 * 0.9 = 2.89 by then and the stage would still run.
    StepSeconds(1.9f);
    EXPECT_TRUE(stage._isRunning);
    StepSeconds(0.2f);
    EXPECT_FALSE(stage._isRunning);
    EXPECT_TRUE(stage._isComplete);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(scene.GetTime().TimeScale(), 1) << "time is restored at the end";
}

// A stage that asks twice holds the race nearly still through both asks, shows its overlay
// anew for the second, and lets the race go on only after the second has run out.
TEST_F(TutorialTest, AStageThatAsksTwiceWaitsNearlyStillThroughBothAsks) {
    TutorialStage& stage = MakeStage("Ask", 0.6f, 1.0f);
    stage.slowdownTime = true;
    stage.slowdownScale = 0.02f;
    stage.asks = 2;
    stage.maxTime = 3;
    GameObject& overlayTemplate = scene.CreateTemplate("Overlay");
    stage.tutorialTemplate = &overlayTemplate;
    stage.templateParent = overlayParent;
    master->StartTutorialStage("Ask");
    // Kept as a handle because the first overlay is destroyed between the asks, and the handle
    // then tests false.
    Handle<GameObject> firstOverlay = stage.tutorialGO;
    StepSeconds(2);
    EXPECT_NEAR(scene.GetTime().TimeScale(), 0.02f, 1e-4f) << "the race waits for the gesture";
    EXPECT_EQ(stage._asked, 1);
    // maxTime applies to each ask: the first ends at 3 seconds, so 3.1 is in the second; 5.9 is
    // still inside it and 6.2 is past its end at 6.
    StepSeconds(1.1f);
    EXPECT_TRUE(stage._isRunning) << "the first ask ran out: the stage asks again";
    EXPECT_EQ(stage._asked, 2);
    EXPECT_FALSE(firstOverlay) << "the second ask shows a new overlay";
    EXPECT_TRUE(stage.tutorialGO);
    EXPECT_LT(scene.GetTime().TimeScale(), 0.05f);
    StepSeconds(2.8f);
    EXPECT_TRUE(stage._isRunning);
    StepSeconds(0.3f);
    EXPECT_FALSE(stage._isRunning) << "after the second ask the race goes on";
    StepSeconds(2);
    EXPECT_FLOAT_EQ(scene.GetTime().TimeScale(), 1);
}

// A gesture made during the second ask ends the stage there, and the next run asks from the
// first ask again.
TEST_F(TutorialTest, AGestureDuringTheSecondAskEndsTheStage) {
    TutorialStage& stage = MakeStage("Ask", 0.6f, 1.0f);
    stage.slowdownTime = true;
    stage.slowdownScale = 0.02f;
    stage.asks = 2;
    stage.maxTime = 2;
    master->StartTutorialStage("Ask");
    // With maxTime 2, the second ask began at 2 seconds and is about one second old. The drag ends
    // the stage at once all the same, so minTime is not waited out anew for each ask.
    StepSeconds(3);
    ASSERT_EQ(stage._asked, 2);
    DragToScale(0.9f);
    EXPECT_FALSE(stage._isRunning);
    EXPECT_TRUE(stage._isComplete);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(scene.GetTime().TimeScale(), 1);
    runner->ChangeScale(0.5f);
    master->StartTutorialStage("Ask");
    EXPECT_EQ(stage._asked, 1);
}

TEST_F(TutorialTest, ThePlayersDeathBreaksTheStageAndRestoresTime) {
    TutorialStage& stage = MakeStage("Slow", 0.6f, 0.8f);
    stage.slowdownTime = true;
    GameObject& overlayTemplate = scene.CreateTemplate("Overlay");
    scene.CreateObject("Caption", &overlayTemplate.GetTransform()).AddComponent<Text>();
    stage.tutorialTemplate = &overlayTemplate;
    stage.templateParent = overlayParent;
    master->StartTutorialStage("Slow");
    Handle<GameObject> overlay = stage.tutorialGO;
    ASSERT_TRUE(overlay);
    StepSeconds(1);

    // onEnd is raised for a broken run too, as the log below shows; _isComplete tells the two
    // endings apart.
    game->onEndGame.Raise();
    EXPECT_FALSE(stage._isRunning);
    EXPECT_FALSE(stage._isComplete) << "a death leaves the completion flag alone";
    EXPECT_EQ(game->onEndGame.ListenerCount(), 0);
    EXPECT_EQ(input->onDragPosChanged.ListenerCount(), 0);
    // Destroying takes effect at the end of the frame, so the overlay is checked after a step.
    Step();
    EXPECT_FALSE(overlay);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(scene.GetTime().TimeScale(), 1);
    // Brings the run to about 13 seconds, past the default maxTime, where a timer left over would
    // log a second end.
    StepSeconds(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"start Slow", "end Slow"})) << "timers stopped";
}

TEST_F(TutorialTest, OverlayGetsTheStageTextsFirstNamesakeOnly) {
    TutorialStage& stage = MakeStage("Texts");
    GameObject& overlayTemplate = scene.CreateTemplate("Overlay");
    scene.CreateObject("Caption", &overlayTemplate.GetTransform()).AddComponent<Text>().text = "a";
    scene.CreateObject("Caption", &overlayTemplate.GetTransform()).AddComponent<Text>().text = "b";
    stage.tutorialTemplate = &overlayTemplate;
    stage.templateParent = overlayParent;
    // Connectors find a Text by its object's name; "Missing" matches none and is passed over
    // without disturbing the rest.
    stage.textConnectors = {{"Caption", "Swipe down"}, {"Missing", "x"}};
    master->StartTutorialStage("Texts");
    const auto texts = stage.tutorialGO->GetComponentsInChildren<Text>(true);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "Swipe down");
    EXPECT_EQ(texts[1]->text, "b");
    EXPECT_EQ(&stage.tutorialGO->GetTransform().Parent()->GetGameObject(), overlayParent);
}

TEST_F(TutorialTest, StagesOfTheSameNameStartTogetherAndUnknownNamesStartNothing) {
    MakeStage("Twin");
    MakeStage("Twin");
    MakeStage("Other");
    master->StartTutorialStage("Nobody");
    EXPECT_TRUE(calls.empty());
    master->StartTutorialStage("Twin");
    EXPECT_EQ(calls, (std::vector<std::string>{"start Twin", "start Twin"}));
}

TEST_F(TutorialTest, AStartOfARunningStageIsIgnored) {
    TutorialStage& stage = MakeStage("Once", 0.6f, 0.8f);
    master->StartTutorialStage("Once");
    StepSeconds(1);
    master->StartTutorialStage("Once");
    EXPECT_EQ(calls, (std::vector<std::string>{"start Once"}));
    EXPECT_EQ(input->onDragPosChanged.ListenerCount(), 1);
    EXPECT_EQ(game->onEndGame.ListenerCount(), 1);
    // 10.1 seconds after the first start but 9.1 after the second, so the stage would still be
    // running had the second start reset maxTime.
    StepSeconds(9.1f);
    EXPECT_FALSE(stage._isRunning) << "the first run's maxTime still counts from its start";

    master->StartTutorialStage("Once");
    stage.EndStage();
    EXPECT_EQ(calls, (std::vector<std::string>{"start Once", "end Once", "start Once", "end Once"}))
        << "a later run starts again and ends once";
}

TEST_F(TutorialTest, CorrectedScaleMapsTheDragValue) {
    // No drag is raised here: 0.5 is both the scale SetUp gave the runner and what a drag value of
    // 0 stands for under the s * 2 - 1 mapping.
    EXPECT_FLOAT_EQ(master->GetCorrectedScale(), 0.5f);
}

}  // namespace
}  // namespace sizeway::testing
