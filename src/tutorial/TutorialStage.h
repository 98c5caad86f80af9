#pragma once

// One tutorial stage, started by the track marker of its name. While it runs it shows its
// overlay with its texts; it ends when a drag maps into its target scale window after minTime,
// when its asks have run out (each lasts maxTime, and each new one shows the overlay afresh), so
// a stage that slows time nearly to a stop waits that long for the gesture; through a scene binding
// (EndStage, CheckIsEnd), or when the player's runner dies. Its two timers count real time, so a
// stage's own slow-down does not stretch them. Every ending goes through BreakStage: overlay
// destroyed, timers stopped, onEnd raised.
//
// Scale here is the runner's scale, the drag value v in [-1, 1] mapped to (v + 1) x 0.5. The
// controller hands a running stage the runner's current scale every frame (FollowScale), and
// drag values as they come, so the stage always judges the scale the runner has now: a runner
// held inside the window ends the stage without moving the finger, and a stage never ends on a
// value kept from before it started.

#include <string>
#include <vector>

#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "core/ui/Text.h"
#include "tutorial/TutorialStageEvent.h"
#include "ui/TextConnector.h"

namespace sizeway {

class TutorialStage : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(TutorialStage, Component)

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
    /// The time scale the stage slows to while it runs (a share of the scale at its start); -1:
    /// the time master's own slow-down. Near 0 the race waits for the gesture.
    float slowdownScale = -1;
    /// How many times the stage asks for its gesture, each ask lasting maxTime real seconds,
    /// before it ends anyway; every new ask shows the overlay afresh.
    int asks = 1;
    /// The asks made so far in the current run (1 while the first ask shows).
    int _asked = 0;
    /// Set when the stage ends by window, timer or EndStage (not by a death).
    bool _isComplete = false;
    /// The overlay instance.
    Handle<GameObject> tutorialGO;
    /// True between start and end.
    bool _isRunning = false;
    /// True while minTime has not yet elapsed.
    bool _minTimerRunning = false;
    /// The runner's scale as last handed to the stage (by FollowScale or a drag value).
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
    /// The runner's current scale, handed over every frame while the stage runs and once as it
    /// starts: stored, and with a window it ends the stage as a drag to it would.
    void FollowScale(float scale);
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
    void DestroyOverlay();
};

}  // namespace sizeway
