#pragma once

// One turn of the program on any front end, written once. In order:
//   1. the front end queues the pointer events that arrived (a request to stop ends the run);
//   2. the drawable's size, safe area and pixel ratio go to the InterfaceInput;
//   3. the run's beforeFrame hook (an automatic player) may queue its own pointer events;
//   4. the input dispatches them;
//   5. the scene runs one frame, whose render step draws through the front end; its length is
//      the front end's measure in whole ticks of 1/240 s, the rest carried to the next frame, so
//      a recording keeps every length in a byte and 1/60 s is exactly four ticks;
//   6. the front end mixes the frame's sound, as long as the frame;
//   7. after the last frame of a limited run, the picture is saved when asked;
//   8. the front end shows the frame.
// The run ends after its frames, when the scene asks to quit, or when the picture cannot be
// saved.

#include <string>

#include "platform/FrontEnd.h"

namespace sizeway {

class Scene;
class InterfaceInput;
class TurnObserver;

class GameTurn {
  public:
    /// The length of every frame of a limited run.
    static constexpr float kFixedFrame = 1.0f / 60.0f;
    /// Frame lengths are whole ticks of this many a second.
    static constexpr int kTicksPerSecond = 240;
    /// The ticks of kFixedFrame.
    static constexpr int kFixedTicks = kTicksPerSecond / 60;
    /// The longest frame, in ticks: a longer pause is given this much.
    static constexpr int kMaxTicks = kTicksPerSecond;

    /// Draws `scene` through `frontEnd` from now on; all three must outlive the turn.
    GameTurn(FrontEnd& frontEnd, Scene& scene, InterfaceInput& input, RunOptions run);
    ~GameTurn();
    GameTurn(const GameTurn&) = delete;
    GameTurn& operator=(const GameTurn&) = delete;

    /// Runs one turn as the header describes; false when the run has ended (before or after
    /// this turn's frame).
    bool Play();
    /// Frames run so far.
    long Frames() const { return frames_; }
    /// Why the run failed ("" when it did not).
    const std::string& Error() const { return error_; }
    /// Lets `observer` (null: none) watch every later turn; it must outlive them.
    void Observe(TurnObserver* observer) { observer_ = observer; }
    /// The measured `seconds` of a frame in whole ticks (1 to kMaxTicks); what is left over
    /// goes to the next frame.
    int TicksOf(float seconds);

  private:
    FrontEnd& frontEnd_;
    Scene& scene_;
    InterfaceInput& input_;
    RunOptions run_;
    long frames_ = 0;
    std::string error_;
    TurnObserver* observer_ = nullptr;
    double carriedTicks_ = 0;
};

/// Runs `run` on an open front end until it ends; false with `error` set when it failed. Only
/// for front ends whose Run returns once the run has ended (headless and desktop).
bool PlayToEnd(FrontEnd& frontEnd, Scene& scene, InterfaceInput& input, RunOptions run,
               std::string& error);

}  // namespace sizeway
