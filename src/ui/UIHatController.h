#pragma once

// The hat progress widget of the level-complete window. Init applies the won level's unlock step
// to the hat being unlocked and then fills the hat's picture from the old progress to the new
// one over one second of scaled time, with the new percentage as text from the first frame;
// when the fill passes 0.99 the new-hat marker shows and the fill jumps to 1. A step that leaves
// the hat locked keeps the widget running (same text and fill every frame) until the window
// closes.
//
// The pictures are the hat's own model (HatPicture): grey in grayHatUI, in colour inside
// hatFiller revealed from the left as the fill grows, and in colour in coloredHatUI (inside the
// marker). The caption about the coming hat hides when the marker shows, so one caption reads
// at a time.

#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "core/ui/Image.h"
#include "core/ui/Text.h"
#include "progression/Hat.h"

namespace sizeway {

class UIHatController : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(UIHatController, Component)

    /// Fill above which the hat counts as complete.
    static constexpr float kCompleteFill = 0.99f;

    /// Marker shown when the step completes the hat.
    Handle<GameObject> newHatObject;
    /// The animated fill.
    Handle<Image> hatFiller;
    /// The hat's progress as a percentage.
    Handle<Text> hatPercentText;
    /// Get the hat's locked and unlocked pictures.
    Handle<Image> grayHatUI;
    Handle<Image> coloredHatUI;
    /// The caption shown while the hat is still coming; hidden when the marker shows.
    Handle<GameObject> progressCaption;
    /// The hat being shown.
    Handle<Hat> currentHat;
    /// The step; the window sets it from HatsMaster before Init.
    float hatUpdateDelta = 0.25f;
    /// Raised when every hat was already open.
    EventChannel<> onLastHat;
    /// The fill animation runs.
    bool _isWorking = false;
    /// Progress before and after the step (0..1 scale).
    float _currentHatPercent = 0;
    float _nextHatPercent = 0;
    /// Seconds since the animation started.
    float _progress = 0;

    /// Applies the step to `newHat` and starts the fill; `lastHat` raises onLastHat first.
    void Init(Hat* newHat, bool lastHat);

    static void Describe(TypeBuilder<UIHatController>& type);

  protected:
    void Update() override;

  private:
    void DrawPictures(const Hat& hat);
    void ShowFill(float fill);
};

}  // namespace sizeway
