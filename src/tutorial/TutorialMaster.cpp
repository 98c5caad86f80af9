#include "tutorial/TutorialMaster.h"

#include "flow/GameMaster.h"
#include "runners/InputMaster.h"

namespace sizeway {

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
    Invoke("EndSliderTutorial", tutorialSliderDuration);
}

void TutorialMaster::EndSliderTutorial() {
    if (tutorialSlider) tutorialSlider->SetActive(false);
}

// Every stage of that name starts, in list order; one that has run before starts again.
void TutorialMaster::StartTutorialStage(const std::string& tutorialStageName) {
    const std::vector<Handle<TutorialStage>> stages = tutorialStages;
    for (const Handle<TutorialStage>& stage : stages) {
        if (stage && stage->name == tutorialStageName) InitStage(stage.Get());
    }
}

void TutorialMaster::InitStage(TutorialStage* tutorialStage) {
    if (!tutorialStage || tutorialStage->_isRunning) return;
    if (tutorialStage->HasWindow() && inputMaster)
        inputMaster->onDragPosChanged.AddListener(tutorialStage,
                                                  &TutorialStage::UpdateScaleCorrected);
    if (tutorialStage->slowdownTime && timeMaster) timeMaster->SmoothSlowTime(-1);
    tutorialStage->onEnd.AddListener(this, &TutorialMaster::EndStage);
    EndSliderTutorial();
    if (gameMaster) gameMaster->onEndGame.AddListener(tutorialStage, &TutorialStage::BreakStage);
    tutorialStage->StartStage();
}

// Also takes itself off the stage's end channel, so a stage that runs again ends once.
void TutorialMaster::EndStage(TutorialStage* tutorialStage) {
    if (!tutorialStage) return;
    if (tutorialStage->slowdownTime && timeMaster) timeMaster->SmoothRestoreTime();
    if (tutorialStage->HasWindow() && inputMaster)
        inputMaster->onDragPosChanged.RemoveListener(tutorialStage,
                                                     &TutorialStage::UpdateScaleCorrected);
    if (gameMaster) gameMaster->onEndGame.RemoveListener(tutorialStage, &TutorialStage::BreakStage);
    tutorialStage->onEnd.RemoveListener(this, &TutorialMaster::EndStage);
}

float TutorialMaster::GetCorrectedScale() const {
    if (!inputMaster) return 0.5f;
    return (inputMaster->GetCurrentValue() + 1) * 0.5f;
}

}  // namespace sizeway
