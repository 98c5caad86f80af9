#pragma once

// One tutorial stage, started by the track marker of its name. While it runs it shows its
// overlay with its texts; it ends when a drag maps into its target scale window after minTime,
// when maxTime has passed, through a scene binding (EndStage, CheckIsEnd), or when the player's
// runner dies. Its two timers count real time, so a stage's own slow-down does not stretch
// them. Every ending goes through BreakStage: overlay destroyed, timers stopped, onEnd raised.
//
// Scale here is the drag value v in [-1, 1] mapped to (v + 1) x 0.5. The last mapped value is
// kept across runs of the stage (0 before the first drag ever), so a stage whose window holds 0
// ends at minTime on its first run even without a drag.

#include <string>
#include <vector>

#include "core/Reflection.h"
#include "core/Text.h"
#include "tutorial/TutorialStageEvent.h"
#include "ui/TextConnector.h"

namespace sizeway {

class TutorialStage : public Component {
  public:
    SIZEWAY_COMPONENT(TutorialStage, Component)

    /// Matched against the markers' stage names.
    std::string name;
    /// Slow time down while the stage runs.
    bool slowdownTime = false;
    /// Raised with the stage when it starts and when it ends.
    TutorialStageEvent onStart;
    TutorialStageEvent onEnd;
    /// Overlay shown while the stage runs, and its parent; optional.
    Handle<GameObject> tutorialTemplate;
    Handle<GameObject> templateParent;
    /// Texts written into the overlay.
    std::vector<TextConnector> textConnectors;
    /// Bounds of the target scale window (inclusive); the window exists only when both are
    /// above -1.
    float endTutorialMinScale = -1;
    float endTutorialMaxScale = -1;
    /// Real seconds before the window can end the stage.
    float minTime = 2;
    /// Real seconds after which the stage ends anyway.
    float maxTime = 10;
    /// Set when the stage ends by window, timer or EndStage (not by a death).
    bool _isComplete = false;
    /// The overlay instance.
    Handle<GameObject> tutorialGO;
    /// True between start and end.
    bool _isRunning = false;
    /// True while minTime has not yet elapsed.
    bool _minTimerRunning = false;
    /// Last scale derived from a drag value; kept across runs.
    float _prevScale = 0;

    /// Whether the stage has a target scale window.
    bool HasWindow() const { return endTutorialMinScale > -1 && endTutorialMaxScale > -1; }
    /// Starts the stage: onStart, timers, overlay. Ignored while it runs.
    void StartStage();
    /// Takes a drag value: UpdateScale((v + 1) x 0.5).
    virtual void UpdateScaleCorrected(float newScale);
    /// Stores the scale and ends the stage when it lies in the window after minTime.
    void UpdateScale(float newScale);
    /// Ends the stage when `checkScale` lies in the window after minTime; stores nothing.
    void CheckIsEnd(float checkScale);
    /// Ends the stage as complete.
    void EndStage();
    /// Ends a running stage: overlay destroyed, timers stopped, onEnd raised.
    void BreakStage();
    /// Puts `value` into the first of `texts` whose scene object is named `fieldName`.
    static void SetTextField(const std::string& fieldName, const std::string& value,
                             const std::vector<Text*>& texts);

    static void Describe(TypeBuilder<TutorialStage>& type);

  private:
    Routine WaitForMinTime();
    Routine WaitForMaxTime();
    bool InWindow(float scale) const;
    void CreateOverlay();
};

}  // namespace sizeway
