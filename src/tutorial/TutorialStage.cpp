/*
 * Runs one stage from StartStage to BreakStage. Starting launches two real-time timers and shows
 * the overlay; scales then arrive through FollowScale or the drag input and are tested by
 * CheckIsEnd. The window, the timers and EndStage set _isComplete before calling BreakStage, while
 * a direct call leaves that flag alone. _isRunning guards the paths, so whichever ending comes
 * first wins and later ones do nothing.
 */
#include "tutorial/TutorialStage.h"

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "ui/WindowBase.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(TutorialStage)

void TutorialStage::Describe(TypeBuilder<TutorialStage>& type) {
    type.Field("name", &TutorialStage::name);
    type.Field("slowdownTime", &TutorialStage::slowdownTime);
    type.Field("onStart", &TutorialStage::onStart);
    type.Field("onEnd", &TutorialStage::onEnd);
    type.Field("tutorialTemplate", &TutorialStage::tutorialTemplate);
    type.Field("templateParent", &TutorialStage::templateParent);
    type.Field("textConnectors", &TutorialStage::textConnectors);
    type.Field("endTutorialMinScale", &TutorialStage::endTutorialMinScale);
    type.Field("endTutorialMaxScale", &TutorialStage::endTutorialMaxScale);
    type.Field("minTime", &TutorialStage::minTime);
    type.Field("maxTime", &TutorialStage::maxTime);
    type.Field("slowdownScale", &TutorialStage::slowdownScale);
    type.Field("asks", &TutorialStage::asks);
    type.Operation("UpdateScaleCorrected", &TutorialStage::UpdateScaleCorrected);
    type.Operation("UpdateScale", &TutorialStage::UpdateScale);
    type.Operation("CheckIsEnd", &TutorialStage::CheckIsEnd);
    type.Operation("EndStage", &TutorialStage::EndStage);
    type.Operation("BreakStage", &TutorialStage::BreakStage);
}

void TutorialStage::StartStage() {
    if (_isRunning) return;
    // Raised before _isRunning is set, so a listener that calls EndStage or BreakStage here has no
    // effect.
    onStart.Raise(this);
    _isRunning = true;
    _asked = 1;
    StartRoutine(WaitForMinTime());
    StartRoutine(WaitForMaxTime());
    CreateOverlay();
}

void TutorialStage::CreateOverlay() {
    if (!tutorialTemplate || !templateParent) return;
    GameObject& overlay =
        GetScene().Instantiate(*tutorialTemplate, &templateParent->GetTransform(), false);
    // Stored before the early return below, so that DestroyOverlay also finds an overlay without
    // texts.
    tutorialGO = &overlay;
    if (textConnectors.empty()) return;
    const std::vector<Text*> texts = overlay.GetComponentsInChildren<Text>(true);
    for (const TextConnector& connector : textConnectors)
        SetTextField(connector.textName, connector.textValue, texts);
}

void TutorialStage::DestroyOverlay() {
    if (GameObject* overlay = tutorialGO.Get()) GetScene().Destroy(*overlay);
    // Clearing the handle makes a second call harmless, and CreateOverlay can then set a new one.
    tutorialGO = nullptr;
}

void TutorialStage::SetTextField(const std::string& fieldName, const std::string& value,
                                 const std::vector<Text*>& texts) {
    WindowBase::SetTextField(fieldName, value, texts);
}

bool TutorialStage::InWindow(float scale) const {
    return endTutorialMinScale <= scale && scale <= endTutorialMaxScale;
}

void TutorialStage::UpdateScaleCorrected(float newScale) {
    // A drag of 0.7 becomes 0.85, which lies inside a window from 0.8 to 1.
    UpdateScale((newScale + 1) * 0.5f);
}

void TutorialStage::UpdateScale(float newScale) {
    _prevScale = newScale;
    CheckIsEnd(newScale);
}

// InitStage calls this before the stage runs; CheckIsEnd then returns at once and only the stored
// scale changes.
void TutorialStage::FollowScale(float scale) {
    _prevScale = scale;
    if (HasWindow()) CheckIsEnd(scale);
}

void TutorialStage::CheckIsEnd(float checkScale) {
    // A scale that reaches the window too early is not lost: it stays in _prevScale, and
    // WaitForMinTime judges it when the time is up.
    if (!_isRunning || _minTimerRunning || !InWindow(checkScale)) return;
    _isComplete = true;
    BreakStage();
}

void TutorialStage::EndStage() {
    if (!_isRunning) return;
    _isComplete = true;
    BreakStage();
}

void TutorialStage::BreakStage() {
    if (!_isRunning) return;
    DestroyOverlay();
    StopAllRoutines();
    // The timer that would have cleared this flag has just been stopped.
    _minTimerRunning = false;
    // Cleared before onEnd is raised, so a listener that ends the stage again returns at the guard
    // instead of raising onEnd twice.
    _isRunning = false;
    onEnd.Raise(this);
}

Routine TutorialStage::WaitForMinTime() {
    _minTimerRunning = true;
    co_await WaitForRealSeconds(minTime);
    _minTimerRunning = false;
    // Ends the stage for a runner already in the window, without a new drag. With both bounds at
    // -1, no scale from 0 to 1 matches.
    if (!InWindow(_prevScale)) co_return;
    _isComplete = true;
    BreakStage();
}

// A player who has not answered is asked again: the overlay comes back anew, so its finger
// starts its stroke over, and the timer starts over with it.
Routine TutorialStage::WaitForMaxTime() {
    co_await WaitForRealSeconds(maxTime);
    // StartStage counted the first ask, so asks = 3 and maxTime = 10 show the overlay at 0, 10 and
    // 20 seconds and end the stage at 30. With asks = 1 the loop is skipped. The minTime wait is
    // not repeated.
    while (_asked < asks) {
        ++_asked;
        DestroyOverlay();
        CreateOverlay();
        co_await WaitForRealSeconds(maxTime);
    }
    _isComplete = true;
    BreakStage();
}

}  // namespace sizeway
