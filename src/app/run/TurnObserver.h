#pragma once

// What watches the program's turns from outside the game: a recording of the run reads each
// frame's pointer events and length, and a replay gives the frames their recorded lengths. The
// turn calls it at fixed points (GameTurn), so whatever it sees is what the game was given.

namespace sizeway {

class InterfaceInput;

class TurnObserver {
  public:
    virtual ~TurnObserver() = default;
    /// Right before the input dispatches: every pointer event of this frame is queued in `input`.
    virtual void Queued(const InterfaceInput& input) = 0;
    /// The coming frame's length in ticks (GameTurn::kTicksPerSecond); returns the length the
    /// frame is given, `measured` unless the observer plays recorded lengths.
    virtual int FrameTicks(int measured) { return measured; }
    /// After the scene ran the turn's frame number `frame` (1 for the first), `ticks` long.
    virtual void Ran(long frame, int ticks) = 0;
};

}  // namespace sizeway
