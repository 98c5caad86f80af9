/*
 * Runs tutorial stages by name and shows or hides the slider hint. InitStage connects a stage to
 * the drag input, the race's end channel and EndStage, then starts it; the stage reports its end
 * through onEnd, and EndStage undoes those connections. In between, Update hands the running
 * stages the runner's scale. The three share _runningStages, which can shrink while Update is
 * walking it.
 */
#include "tutorial/TutorialMaster.h"

#include <cstddef>

#include "core/reflect/Reflection.h"
#include "runners/InputMaster.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(TutorialMaster)

void TutorialMaster::Describe(TypeBuilder<TutorialMaster>& type) {
    type.Field("tutorialSlider", &TutorialMaster::tutorialSlider);
    type.Field("tutorialSliderDuration", &TutorialMaster::tutorialSliderDuration);
    type.Field("timeMaster", &TutorialMaster::timeMaster);
    type.Field("inputMaster", &TutorialMaster::inputMaster);
    type.Field("gameMaster", &TutorialMaster::gameMaster);
    type.Field("tutorialStages", &TutorialMaster::tutorialStages);
    type.Operation("StartSliderTutorial", &TutorialMaster::StartSliderTutorial);
    type.Operation("StartSliderCountdown", &TutorialMaster::StartSliderCountdown);
    type.Operation("EndSliderTutorial", &TutorialMaster::EndSliderTutorial);
    type.Operation("StartTutorialStage", &TutorialMaster::StartTutorialStageByName);
}

void TutorialMaster::StartSliderTutorial() {
    if (tutorialSlider) tutorialSlider->SetActive(true);
}

void TutorialMaster::StartSliderCountdown() {
    // The text must match the operation name registered in Describe, so rename the two together.
    Invoke("EndSliderTutorial", tutorialSliderDuration);
}

void TutorialMaster::EndSliderTutorial() {
    if (tutorialSlider) tutorialSlider->SetActive(false);
}

// Every stage of that name starts, in list order; one that has run before starts again.
void TutorialMaster::StartTutorialStage(const std::string& tutorialStageName) {
    // Starting a stage raises onStart, whose listeners are free to change tutorialStages; walking
    // a copy keeps the loop valid.
    const std::vector<Handle<TutorialStage>> stages = tutorialStages;
    for (const Handle<TutorialStage>& stage : stages) {
        if (stage && stage->name == tutorialStageName) InitStage(stage.Get());
    }
}

// Connects first and starts last. The running test comes before every subscription, so a repeated
// start adds no second set of listeners.
void TutorialMaster::InitStage(TutorialStage* tutorialStage) {
    if (!tutorialStage || tutorialStage->_isRunning) return;
    if (tutorialStage->HasWindow() && inputMaster)
        inputMaster->onDragPosChanged.AddListener(tutorialStage,
                                                  &TutorialStage::UpdateScaleCorrected);
    if (tutorialStage->slowdownTime && timeMaster)
        timeMaster->SmoothSlowTime(tutorialStage->slowdownScale);
    // Connected before StartStage, so that an end during the run reaches EndStage and the
    // listeners come off again.
    tutorialStage->onEnd.AddListener(this, &TutorialMaster::EndStage);
    EndSliderTutorial();
    if (gameMaster)
        gameMaster->EndGameChannel().AddListener(tutorialStage, &TutorialStage::BreakStage);
    // The stage starts knowing the scale the runner has, not one kept from an earlier run.
    if (const std::optional<float> scale = GetRunnerScale()) tutorialStage->FollowScale(*scale);
    _runningStages.emplace_back(tutorialStage);
    tutorialStage->StartStage();
}

// Also takes itself off the stage's end channel, so a stage that runs again ends once.
void TutorialMaster::EndStage(TutorialStage* tutorialStage) {
    if (!tutorialStage) return;
    // The tests here mirror those in InitStage, so slowdownTime and the window bounds must not
    // change during a run, or a step would be left undone.
    if (tutorialStage->slowdownTime && timeMaster) timeMaster->SmoothRestoreTime();
    if (tutorialStage->HasWindow() && inputMaster)
        inputMaster->onDragPosChanged.RemoveListener(tutorialStage,
                                                     &TutorialStage::UpdateScaleCorrected);
    if (gameMaster)
        gameMaster->EndGameChannel().RemoveListener(tutorialStage, &TutorialStage::BreakStage);
    tutorialStage->onEnd.RemoveListener(this, &TutorialMaster::EndStage);
    // Handles whose stage was destroyed are dropped along with the one that ended.
    std::erase_if(_runningStages, [&](const Handle<TutorialStage>& running) {
        return !running || running.Get() == tutorialStage;
    });
}

void TutorialMaster::Update() {
    if (_runningStages.empty()) return;
    const std::optional<float> scale = GetRunnerScale();
    // Without a source of scale the stages keep the last value they were given; their own timers
    // can still end them.
    if (!scale) return;
    // A stage that ends on this scale leaves the list meanwhile (EndStage), so the walk goes by
    // index and steps on only past a stage that is still there.
    for (std::size_t i = 0; i < _runningStages.size();) {
        TutorialStage* stage = _runningStages[i].Get();
        if (!stage || !stage->_isRunning) {
            _runningStages.erase(_runningStages.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        stage->FollowScale(*scale);
        // With stages A and B, if A ends in FollowScale, EndStage erases it and B moves to index
        // 0; i stays 0, so B is handled next instead of being skipped.
        if (i < _runningStages.size() && _runningStages[i].Get() == stage) ++i;
    }
}

std::optional<float> TutorialMaster::GetRunnerScale() const {
    // The runner's real scale comes first; the drag value stands in only when there is no runner
    // to ask.
    if (gameMaster) {
        if (std::optional<float> scale = gameMaster->PlayerScale()) return scale;
    }
    if (inputMaster) return GetCorrectedScale();
    return std::nullopt;
}

float TutorialMaster::GetCorrectedScale() const {
    // Neutral scale, the same as a drag value of 0. GetRunnerScale tests inputMaster itself, so it
    // returns nothing rather than this default.
    if (!inputMaster) return 0.5f;
    // Maps -1 to 0, 0 to 0.5 and 1 to 1.
    return (inputMaster->GetCurrentValue() + 1) * 0.5f;
}

}  // namespace sizeway
