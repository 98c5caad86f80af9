#pragma once

// The scale hint before a road part: a marker drawn while the runner's scale lies outside the
// part's interval and hidden while it lies inside. A hint is shown once, follows the runner's
// scale channel while shown, and is complete (for good) once deactivated or completed.

#include "core/object/ChannelRef.h"
#include "core/object/EventChannel.h"
#include "core/render/MeshRenderer.h"
#include "core/object/ChannelRef.h"
#include "core/reflect/ReflectionFwd.h"
#include "track/RunnerScaleEvent.h"
#include "track/UpdateFloatEvent.h"

namespace sizeway {

class HintObject : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(HintObject, Component)

    /// The marker that is drawn or hidden; found on this object when not set.
    Handle<MeshRenderer> hintRenderer;
    /// Lower bound (inclusive) of the accepted scale.
    float _minScale = 0;
    /// Upper bound (inclusive) of the accepted scale.
    float _maxScale = 0;
    /// The scale channel the hint follows while shown; none on the bot's track.
    ChannelRef<RunnerScaleEvent> updateFloatEvent;
    /// Completion channel handed in by the road part.
    ChannelRef<EventChannel<>> onComplete;
    /// The hint has been completed or deactivated; never cleared.
    bool _isComplete = false;

    /// True once the hint has been completed or deactivated.
    bool IsComplete() const { return _isComplete; }
    /// Shows the hint for [minScale, maxScale], drawn for `startScale` and redrawn by every value
    /// `updateEvent` carries; `completeEvent` fires when the hint ends.
    void ActivateHint(float startScale, float minScale, float maxScale,
                      ChannelRef<RunnerScaleEvent> updateEvent,
                      ChannelRef<EventChannel<>> completeEvent);
    /// Hides the marker inside the interval (both ends included), shows it outside.
    void ChangeScale(float newScale);
    /// Hides the marker.
    void SetRight();
    /// Shows the marker.
    void SetWrong();
    /// Marks the hint complete and fires the completion channel; bound in the scene.
    void CompleteHint();
    /// Hides the hint, stops following the scale, marks it complete and fires completion.
    void DeactivateHint();

    static void Describe(TypeBuilder<HintObject>& type);

  protected:
    void Awake() override;
    /// A hint destroyed while shown leaves the runner's scale channel.
    void OnDestroy() override;

  private:
    void FindRenderer();
};

}  // namespace sizeway
