/*
 * Runs a hint's life: activation stores the accepted interval, draws the marker for the starting
 * scale and subscribes to the scale channel, after which each scale value switches the renderer.
 * Ending the hint sets the completion flag and then raises the channel supplied at activation.
 * Both channels may be absent, so each is checked before use.
 */
#include "track/HintObject.h"

#include "core/object/GameObject.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(HintObject)

void HintObject::Describe(TypeBuilder<HintObject>& type) {
    type.Field("hintRenderer", &HintObject::hintRenderer);
    type.Operation("ChangeScale", &HintObject::ChangeScale);
    type.Operation("SetRight", &HintObject::SetRight);
    type.Operation("SetWrong", &HintObject::SetWrong);
    type.Operation("CompleteHint", &HintObject::CompleteHint);
    type.Operation("DeactivateHint", &HintObject::DeactivateHint);
}

void HintObject::Awake() {
    Component::Awake();
    FindRenderer();
}

void HintObject::OnDestroy() {
    Component::OnDestroy();
    // Without this removal the channel would keep a listener on a destroyed component.
    if (RunnerScaleEvent* channel = updateFloatEvent.Get()) {
        channel->RemoveListener(this, &HintObject::ChangeScale);
    }
}

void HintObject::FindRenderer() {
    if (!hintRenderer) hintRenderer = GetComponent<MeshRenderer>();
}

void HintObject::ActivateHint(float startScale, float minScale, float maxScale,
                              ChannelRef<RunnerScaleEvent> updateEvent,
                              ChannelRef<EventChannel<>> completeEvent) {
    FindRenderer();
    _minScale = minScale;
    _maxScale = maxScale;
    // The bounds must be stored first, since this call compares against them. It also sets the
    // marker when no channel will ever report a scale.
    ChangeScale(startScale);
    updateFloatEvent = updateEvent;
    if (RunnerScaleEvent* channel = updateFloatEvent.Get()) {
        channel->AddListener(this, &HintObject::ChangeScale);
    }
    GetGameObject().SetActive(true);
    onComplete = completeEvent;
}

void HintObject::ChangeScale(float newScale) {
    // For an interval of 0.5 to 1.5, a scale of 1.5 hides the marker and 1.6 shows it.
    if (_minScale <= newScale && newScale <= _maxScale) {
        SetRight();
    } else {
        SetWrong();
    }
}

void HintObject::SetRight() {
    if (MeshRenderer* renderer = hintRenderer.Get(); renderer && renderer->IsEnabled()) {
        renderer->SetEnabled(false);
    }
}

void HintObject::SetWrong() {
    if (MeshRenderer* renderer = hintRenderer.Get(); renderer && !renderer->IsEnabled()) {
        renderer->SetEnabled(true);
    }
}

void HintObject::CompleteHint() {
    _isComplete = true;
    if (EventChannel<>* channel = onComplete.Get()) channel->Raise();
}

void HintObject::DeactivateHint() {
    GetGameObject().SetActive(false);
    if (RunnerScaleEvent* channel = updateFloatEvent.Get()) {
        channel->RemoveListener(this, &HintObject::ChangeScale);
    }
    // Set before raising, so a listener that asks IsComplete already gets true.
    _isComplete = true;
    if (EventChannel<>* channel = onComplete.Get()) channel->Raise();
}

}  // namespace sizeway
