#pragma once

// The first-play tutorial. The slider hint (the drag gesture) shows whenever a level is created
// and hides tutorialSliderDuration scaled seconds after the race starts, or when a stage starts,
// whichever comes first; a pending hide from an earlier race still fires. Track markers start
// stages by name: a stage may slow time down while it runs, listens to the drag input while it
// has a target window, and breaks off when the player's runner dies.
//
// A start of a stage that is still running is ignored: the markers are passed once per pass,
// and a second run on top of the first would leave its timers, overlay and subscriptions twice.
//
// A running stage judges the runner's current scale: the controller hands it over as the stage
// starts and on every frame, taken from the game's player runner (or, without one, from the
// drag input's current value), besides the drag values the stage hears.

#include <optional>
#include <string>
#include <vector>

#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "runners/InputMaster.h"
#include "runners/TimeMaster.h"
#include "runners/TutorialStageStarter.h"
#include "tutorial/TutorialRace.h"
#include "tutorial/TutorialStage.h"

namespace sizeway {

class TutorialMaster : public TutorialStageStarter {
  public:
    SIZEWAY_DECLARE_COMPONENT(TutorialMaster, TutorialStageStarter)

    /// The slider hint.
    Handle<GameObject> tutorialSlider;
    /// Scaled seconds the hint stays after the race starts.
    float tutorialSliderDuration = 4;
    /// Slows time down and restores it smoothly.
    Handle<TimeMaster> timeMaster;
    /// Source of drag values.
    Handle<InputMaster> inputMaster;
    /// Source of the game-end channel (the player's runner died).
    Handle<TutorialRace> gameMaster;
    /// Every stage, searched by name.
    std::vector<Handle<TutorialStage>> tutorialStages;

    /// Shows the slider hint.
    virtual void StartSliderTutorial();
    /// Hides the hint after tutorialSliderDuration scaled seconds (earlier calls stay pending).
    virtual void StartSliderCountdown();
    /// Hides the slider hint.
    void EndSliderTutorial();
    /// Starts every stage named `tutorialStageName` (a track marker was touched).
    void StartTutorialStage(const std::string& tutorialStageName) override;
    /// Subscribes the stage, slows time if it asks, hides the hint and starts the stage.
    void InitStage(TutorialStage* tutorialStage);
    /// The stage ended: restores time and removes the stage's subscriptions.
    void EndStage(TutorialStage* tutorialStage);
    /// The drag input's current value as a scale: (v + 1) x 0.5.
    float GetCorrectedScale() const;
    /// The player's runner's current scale; without a runner, GetCorrectedScale; nothing
    /// without either.
    std::optional<float> GetRunnerScale() const;

    static void Describe(TypeBuilder<TutorialMaster>& type);

  protected:
    /// Hands every running stage the runner's current scale.
    void Update() override;

  private:
    /// Stages started here that have not ended yet.
    std::vector<Handle<TutorialStage>> _runningStages;

    /// StartTutorialStage for scene bindings (operations take their argument by value).
    void StartTutorialStageByName(std::string tutorialStageName) {
        StartTutorialStage(tutorialStageName);
    }
};

}  // namespace sizeway
