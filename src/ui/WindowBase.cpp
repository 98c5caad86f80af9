/*
 * Takes one window through its life as a small state machine driven by scaled-time routines.
 * OpenWindow creates the visual object, binds the context into it and starts the wait for the
 * opened step. CloseWindow cancels that wait and starts the one that ends in WindowClosed, which
 * raises the closed channel and destroys the object. The opening and closing calls check the state
 * before acting, so late or repeated ones fall through. The relays added while binding reach the
 * connectors by index, so the connector lists must keep their order while a window is up.
 */
#include "ui/WindowBase.h"

#include "core/base/Log.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(WindowBase)

void WindowBase::Describe(TypeBuilder<WindowBase>& type) {
    type.Field("name", &WindowBase::name);
    type.Field("windowTemplate", &WindowBase::windowTemplate);
    type.Field("windowParent", &WindowBase::windowParent);
    type.Field("stubImage", &WindowBase::stubImage);
    type.Field("beforeOpenDelay", &WindowBase::beforeOpenDelay);
    type.Field("openDelay", &WindowBase::openDelay);
    type.Field("openAnimName", &WindowBase::openAnimName);
    type.Field("closeDelay", &WindowBase::closeDelay);
    type.Field("closeAnimName", &WindowBase::closeAnimName);
    type.Field("windowBaseContext", &WindowBase::windowBaseContext);
    type.Field("onWindowStartOpening", &WindowBase::onWindowStartOpening);
    type.Field("onWindowOpened", &WindowBase::onWindowOpened);
    type.Field("onWindowBeforeClosed", &WindowBase::onWindowBeforeClosed);
    type.Field("onWindowClosed", &WindowBase::onWindowClosed);
    type.Operation("OpenWindow", static_cast<void (WindowBase::*)()>(&WindowBase::OpenWindow));
    type.Operation("CloseWindow", &WindowBase::CloseWindow);
    type.Operation("ShowWindowObject", &WindowBase::ShowWindowObject);
}

void WindowBase::OpenWindow(std::vector<FieldConnector> newFieldsValues) {
    if (_state != WindowState::Closed || _raisingClosed) return;
    windowBaseContext.InitFields(std::move(newFieldsValues));
    if (beforeOpenDelay > 0) {
        // Pending makes a further call with values return at the check above, while a plain
        // OpenWindow still gets through and opens at once with the values stored here.
        _state = WindowState::Pending;
        _pending = StartRoutine(StepBeforeOpen(beforeOpenDelay));
        return;
    }
    OpenWindow();
}

Routine WindowBase::StepBeforeOpen(float delay) {
    co_await WaitForSeconds(delay);
    OpenWindow();
}

void WindowBase::OpenWindow() {
    if (_state != WindowState::Closed && _state != WindowState::Pending) return;
    if (_raisingClosed) return;
    // When a plain call overtakes the delay, the waiting routine must not open the window later on
    // its own. The state then drops back to Closed, so a missing template leaves the window ready
    // for another attempt.
    StopRoutine(_pending);
    _state = WindowState::Closed;
    // Comes before openDelay is read for the routine, because it may replace that delay with the
    // clip's length: with a setting of 1 and a clip of 0.3 seconds, the window counts as opened
    // after 0.3 seconds.
    if (!CreateWindow()) return;
    _state = WindowState::Opening;
    InitContextData();
    ChangeStubImageActive(true);
    onWindowStartOpening.Raise();
    _opened = StartRoutine(StepOpened(openDelay));
    PlayAnim(openAnimName);
}

Routine WindowBase::StepOpened(float delay) {
    co_await WaitForSeconds(delay);
    WindowOpened();
}

bool WindowBase::CreateWindow() {
    if (!windowTemplate) {
        Log::Write("WindowBase " + name + " on " + GetGameObject().Name() +
                   ": no windowTemplate is set; the window does not open");
        return false;
    }
    Transform* parent = windowParent ? &windowParent->GetTransform() : nullptr;
    GameObject& created = GetScene().Instantiate(*windowTemplate, parent, false);
    windowObject = &created;
    windowAnimator = created.GetComponent<Animator>();
    if (windowAnimator) UpdateAnimClipTimes(*windowAnimator);
    return true;
}

void WindowBase::UpdateAnimClipTimes(const Animator& animator) {
    for (const AnimationClip& clip : animator.GetClips()) {
        // An empty name matches no clip, so the configured delay stays. A match overwrites the
        // member itself, so the clip's length is kept for later openings too.
        if (!openAnimName.empty() && openAnimName == clip.name) openDelay = clip.length;
        if (!closeAnimName.empty() && closeAnimName == clip.name) closeDelay = clip.length;
    }
}

void WindowBase::InitContextData() {
    if (!windowObject) return;
    BindTexts();
    BindButtons();
    BindPointerListeners();
}

// Field values go after the fixed texts so that a value wins over a fixed text.
void WindowBase::BindTexts() {
    const WindowBaseContext& context = windowBaseContext;
    if (context.textConnectors.empty() && context.fieldsValues.empty()) return;
    const std::vector<Text*> texts = windowObject->GetComponentsInChildren<Text>(true);
    for (const TextConnector& connector : context.textConnectors)
        SetTextField(connector.textName, connector.textValue, texts);
    for (const FieldConnector& connector : context.fieldsValues)
        SetTextField(connector.fieldName, connector.fieldValue, texts);
}

void WindowBase::BindButtons() {
    if (windowBaseContext.buttonConnectors.empty()) return;
    const std::vector<Button*> buttons = windowObject->GetComponentsInChildren<Button>(true);
    const int count = static_cast<int>(windowBaseContext.buttonConnectors.size());
    for (int i = 0; i < count; ++i) SetConnection(i, buttons);
}

void WindowBase::BindPointerListeners() {
    if (windowBaseContext.pointerListenerConnectors.empty()) return;
    const std::vector<PointerListener*> listeners =
        windowObject->GetComponentsInChildren<PointerListener>(true);
    const int count = static_cast<int>(windowBaseContext.pointerListenerConnectors.size());
    // Starts the opening with no area held, so a press left over from the previous visual object
    // cannot let a stray release through.
    _heldAreas.assign(static_cast<std::size_t>(count), false);
    for (int i = 0; i < count; ++i) SetConnection(i, listeners);
}

void WindowBase::SetTextField(const std::string& fieldName, const std::string& value,
                              const std::vector<Text*>& fields) {
    for (Text* field : fields) {
        if (field->GetGameObject().Name() != fieldName) continue;
        field->text = value;
        return;
    }
}

// The relays look their connector up when they run, so they never outlive the window's list.
void WindowBase::SetConnection(int buttonConnector, const std::vector<Button*>& buttons) {
    const std::string& buttonName = windowBaseContext.buttonConnectors[buttonConnector].buttonName;
    for (Button* button : buttons) {
        if (button->GetGameObject().Name() != buttonName) continue;
        // The button's listener goes through a handle and tests it, since the button belongs to
        // another object than the window. The closed relay below can capture this directly because
        // its channel is a member of the window.
        Handle<WindowBase> self(this);
        button->onClick.AddListener([self, buttonConnector] {
            if (self && self->ControlsLive())
                self->windowBaseContext.buttonConnectors[buttonConnector]
                    .buttonClickedEvent.Raise();
        });
        // Added only when the named button was found, and again at each opening. WindowClosed
        // empties the channel, so the relays do not pile up from one opening to the next.
        onWindowClosed.AddListener([this, buttonConnector] {
            windowBaseContext.buttonConnectors[buttonConnector].windowClosedEvent.Raise();
        });
        return;
    }
}

void WindowBase::SetConnection(int pointerListenerConnector,
                               const std::vector<PointerListener*>& pointerListeners) {
    const std::string& areaName =
        windowBaseContext.pointerListenerConnectors[pointerListenerConnector].pointerListenerName;
    for (PointerListener* area : pointerListeners) {
        if (area->GetGameObject().Name() != areaName) continue;
        Handle<WindowBase> self(this);
        const int i = pointerListenerConnector;
        area->onPointerDown.AddListener([self, i] {
            if (!self || !self->ControlsLive()) return;
            // Marked before the relay, so a listener that closes the window in response still gets
            // the matching release.
            self->HoldArea(i, true);
            self->windowBaseContext.pointerListenerConnectors[i].onPointerDown.Raise();
        });
        // A release is owed only for a press that was relayed, even when the window has started
        // closing since: a listener that saw the press never waits for its release forever.
        area->onPointerUp.AddListener([self, i] {
            if (!self || !self->HoldArea(i, false)) return;
            self->windowBaseContext.pointerListenerConnectors[i].onPointerUp.Raise();
        });
        return;
    }
}

// Swaps the flag and returns the old value: after one press, the first release gets true and is
// relayed, and a second gets false and is dropped. An index outside the list counts as not held.
bool WindowBase::HoldArea(int pointerListenerConnector, bool held) {
    const auto index = static_cast<std::size_t>(pointerListenerConnector);
    if (index >= _heldAreas.size()) return false;
    const bool was = _heldAreas[index];
    _heldAreas[index] = held;
    return was;
}

void WindowBase::ShowWindowObject(bool shown) {
    if (windowObject) windowObject->SetActive(shown);
}

void WindowBase::ChangeStubImageActive(bool newActive) {
    if (stubImage) stubImage->SetActive(newActive);
}

void WindowBase::PlayAnim(const std::string& animName) {
    if (windowAnimator) windowAnimator->Play(animName);
}

void WindowBase::WindowOpened() {
    if (_state != WindowState::Opening) return;
    _state = WindowState::Open;
    onWindowOpened.Raise();
}

void WindowBase::CloseWindow() {
    if (_state != WindowState::Opening && _state != WindowState::Open) return;
    StopRoutine(_opened);
    // Set before the channel is raised, so a listener that calls CloseWindow again returns at the
    // state check instead of starting a second closing.
    _state = WindowState::Closing;
    onWindowBeforeClosed.Raise();
    StartRoutine(StepClosed(closeDelay));
    PlayAnim(closeAnimName);
}

Routine WindowBase::StepClosed(float delay) {
    co_await WaitForSeconds(delay);
    WindowClosed();
}

void WindowBase::WindowClosed() {
    if (_state != WindowState::Closing) return;
    ChangeStubImageActive(false);
    // The listeners of onWindowClosed already see Closed, so it is the flag below that turns their
    // opening requests away.
    _state = WindowState::Closed;
    _raisingClosed = true;
    onWindowClosed.Raise();
    onWindowClosed.RemoveAllListeners();
    _raisingClosed = false;
    windowAnimator = nullptr;
    // Destroyed only after the listeners have run, so they can still reach windowObject. An empty
    // handle means there is nothing to destroy.
    if (GameObject* object = windowObject.Get()) GetScene().Destroy(*object);
    windowObject = nullptr;
}

}  // namespace sizeway
