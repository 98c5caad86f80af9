#pragma once

// An automatic player plays the game as a person would, through the interface's pointer events
// only: the front end calls BeforeFrame once per frame, right before the InterfaceInput
// dispatches, and the player queues presses, moves and releases there. It may look at the game
// to decide; it never calls a game operation.
//
// Every player does the same with the windows: when the window manager holds a window open that
// the button table names, it taps that button (down this frame, up the next) at the centre of
// the button's rectangle in screen pixels, then waits before it taps again. While a race runs
// (no window, the runner's body alive and not finished) the kind of player decides how it drags
// on the drag area, the InputMaster's full-screen element: Race below. A drag carries on from
// the value the previous one left: the drag value v is that value plus (press y - pointer y) /
// maxY, with maxY the input's physical range at the press, and the runner's scale follows it as
// (v + 1) × 0.5, gliding by the input's smoothing.

#include <string>
#include <vector>

#include "app/players/GameView.h"
#include "core/base/Math.h"

namespace sizeway {

class Scene;
class InterfaceInput;
class Button;

class AutomaticPlayer {
  public:
    /// The finger the player uses for everything.
    static constexpr int kPointerId = 0;
    /// Frames between two taps, so a window that is still closing is not tapped twice.
    static constexpr int kTapInterval = 30;

    /// The button a player taps in a window.
    struct WindowButton {
        std::string window;
        std::string button;
    };
    /// The windows of the default game and the buttons that start, go on and restart a race.
    static std::vector<WindowButton> DefaultButtons();

    explicit AutomaticPlayer(std::string name) : name_(std::move(name)) {}
    virtual ~AutomaticPlayer() = default;
    AutomaticPlayer(const AutomaticPlayer&) = delete;
    AutomaticPlayer& operator=(const AutomaticPlayer&) = delete;

    /// Which button to tap in each window, by the window's name and the button object's name.
    std::vector<WindowButton> buttons = DefaultButtons();
    /// Whether the player taps window buttons at all.
    bool pressButtons = true;

    /// The name the command line knows the player by.
    const std::string& Name() const { return name_; }
    /// Looks at the game and queues this frame's pointer events.
    void BeforeFrame(Scene& scene, InterfaceInput& input);
    /// What the player has found to look at (filled by BeforeFrame).
    const GameView& View() const { return game_; }
    /// Whether a race runs, as the player sees it (after BeforeFrame).
    bool RaceRunning() const { return Racing(); }

    /// The screen point (pixels, bottom-left origin) at the centre of `button`'s rectangle, as
    /// its canvas maps it; false when the button has no rectangle under a canvas.
    static bool ButtonCentre(const Button& button, Vector2& point);

  protected:
    /// Called every frame before anything else (a replay queues its timed events here).
    virtual void EveryFrame(Scene& scene, InterfaceInput& input) {
        (void)scene;
        (void)input;
    }
    /// Called each frame while a race runs: drag, or not.
    virtual void Race(Scene& scene, InterfaceInput& input) = 0;

    const GameView& Game() const { return game_; }
    /// Whether the player's finger is down on the drag area.
    bool DragHeld() const { return dragHeld_; }
    /// Puts the finger down on a point of the drag area that nothing covers (its centre when
    /// every point tried is covered); false without a drag area.
    bool PressDragArea(InterfaceInput& input);
    /// Moves the held finger to where the drag value `value` (clamped to [-1, 1]) lies from the
    /// press point, which stands for the value the press started from. Nothing is queued when
    /// the finger is already there.
    void DragTo(InterfaceInput& input, float value);
    /// Lifts the finger from the drag area when it is down.
    void ReleaseDrag(InterfaceInput& input);

  private:
    bool Racing() const;
    static void RefreshCanvases(InterfaceInput& input);
    void HandleWindow(WindowBase& window, InterfaceInput& input);
    Button* FindButton(const WindowBase& window);
    bool OnDragArea(InterfaceInput& input, Vector2 point) const;

    std::string name_;
    GameView game_;
    int framesToLook_ = 0;
    bool dragHeld_ = false;
    Vector2 pressPoint_;
    /// The drag value the press started from and the pixels per unit of value, as the input
    /// takes them when the press arrives.
    float pressValue_ = 0;
    float pressRange_ = 0;
    Vector2 fingerAt_;
    bool tapDown_ = false;
    Vector2 tapPoint_;
    int framesSinceTap_ = kTapInterval;
    std::vector<Button*> buttonScratch_;
};

}  // namespace sizeway
