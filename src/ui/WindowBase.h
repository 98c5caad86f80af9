#pragma once

// A modal screen addressed by name. Each opening creates the visual object anew from its
// template, binds the context into it (fixed texts, then field values, then buttons, then
// pointer areas, each over the object's elements in hierarchy order, inactive ones included),
// shows the stub image and plays the opening animation. The window counts as opened openDelay
// seconds of scaled time later and as closed closeDelay seconds after CloseWindow; both delays
// are replaced by the lengths of the clips named openAnimName and closeAnimName when the
// visual object's root has an animator.
//
// States: Closed -> (Pending while beforeOpenDelay runs) -> Opening -> Open -> Closing -> Closed.
// An opening is only accepted while Closed (or Pending, which it completes); CloseWindow only
// while Opening or Open, so a second close during a closing changes nothing. Closing before the
// window counted as opened cancels onWindowOpened. An opening asked for while onWindowClosed
// runs its listeners is refused: the listeners that closing removes would otherwise include
// the new opening's own.
//
// The controls of an opening (its buttons and pointer areas) relay only while the window is
// Opening or Open: from the moment it starts closing they are inert, so a second tap on a button
// that closes the window cannot run the button's work again, nor can another button of the
// closing window. A pointer area that relayed a press still relays its release.
//
// A window opened over another one (not through the manager) hides the one beneath through
// ShowWindowObject, bound in the scene to its own opening and closing channels.
//
// The window knows nothing of the game: what its buttons do is what the scene binds to the
// connectors' channels and to the window's channels.

#include <string>
#include <vector>

#include "core/anim/Animator.h"
#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "ui/PointerListener.h"
#include "ui/WindowBaseContext.h"

namespace sizeway {

enum class WindowState { Closed, Pending, Opening, Open, Closing };

class WindowBase : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(WindowBase, Component)

    /// The name by which the manager finds the window.
    std::string name;
    /// The visual object, created anew at each opening.
    Handle<GameObject> windowTemplate;
    /// Parent of the visual object (none: the scene root).
    Handle<GameObject> windowParent;
    /// Shown from the start of an opening until the window has closed; optional.
    Handle<GameObject> stubImage;
    /// The visual object of the current opening.
    Handle<GameObject> windowObject;
    /// When above 0, an opening with field values waits this long (scaled seconds).
    float beforeOpenDelay = -1;
    /// The animator on the visual object's root, found at each opening.
    Handle<Animator> windowAnimator;
    /// Seconds from the start of the opening until the window counts as opened.
    float openDelay = 1;
    /// State and clip of the opening.
    std::string openAnimName = "Open";
    /// Seconds from the start of the closing until the window counts as closed.
    float closeDelay = 1;
    /// State and clip of the closing.
    std::string closeAnimName = "Close";
    /// What to bind inside the visual object.
    WindowBaseContext windowBaseContext;
    /// Raised when the opening starts.
    EventChannel<> onWindowStartOpening;
    /// Raised openDelay seconds later.
    EventChannel<> onWindowOpened;
    /// Raised when the closing starts.
    EventChannel<> onWindowBeforeClosed;
    /// Raised closeDelay seconds later; the listeners code added are removed afterwards.
    EventChannel<> onWindowClosed;

    /// Binds texts, field values, buttons and pointer areas; windows with contents of their own
    /// override it and run this first.
    virtual void InitContextData();
    /// Stores the values as the context's field values, then opens now or after beforeOpenDelay.
    virtual void OpenWindow(std::vector<FieldConnector> newFieldsValues);
    /// Opens now with the context as it is.
    virtual void OpenWindow();
    /// Starts the closing (bound in the scene).
    void CloseWindow();
    /// Creates the visual object and finds its animator; false when there is no template.
    bool CreateWindow();
    /// Puts `value` into the first of `fields` whose scene object is named `fieldName`.
    static void SetTextField(const std::string& fieldName, const std::string& value,
                             const std::vector<Text*>& fields);
    /// Connects the first of `buttons` named like the connector (index into the context list).
    void SetConnection(int buttonConnector, const std::vector<Button*>& buttons);
    /// Connects the first of `pointerListeners` named like the connector (index into the list).
    void SetConnection(int pointerListenerConnector,
                       const std::vector<PointerListener*>& pointerListeners);
    /// Shows or hides the stub image when there is one.
    void ChangeStubImageActive(bool newActive);
    /// Plays the state `animName` when there is an animator.
    void PlayAnim(const std::string& animName);
    /// Takes openDelay and closeDelay from the lengths of the animator's clips.
    void UpdateAnimClipTimes(const Animator& animator);
    /// Raises onWindowOpened.
    void WindowOpened();
    /// Ends the closing: stub hidden, onWindowClosed raised, visual object destroyed.
    void WindowClosed();
    /// Shows or hides the visual object of the current opening, if any (bound in the scene: a
    /// window opened over this one hides it, so the two windows' texts never mix).
    void ShowWindowObject(bool shown);

    WindowState GetState() const { return _state; }
    /// True while the controls of the current opening relay (Opening or Open).
    bool ControlsLive() const {
        return _state == WindowState::Opening || _state == WindowState::Open;
    }

    static void Describe(TypeBuilder<WindowBase>& type);

  private:
    Routine StepBeforeOpen(float delay);
    Routine StepOpened(float delay);
    Routine StepClosed(float delay);
    void BindTexts();
    void BindButtons();
    void BindPointerListeners();
    /// Marks a pointer connector pressed or released; returns whether it was pressed.
    bool HoldArea(int pointerListenerConnector, bool held);

    WindowState _state = WindowState::Closed;
    bool _raisingClosed = false;
    RoutineId _pending;
    RoutineId _opened;
    /// Per pointer connector: a press was relayed and its release is still owed.
    std::vector<bool> _heldAreas;
};

}  // namespace sizeway
