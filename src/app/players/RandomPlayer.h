#pragma once

// A player who keeps a finger on the drag area and now and then moves it to a random drag value,
// holding each for a random number of frames. Its draws come from the global random source, so
// a seeded run is the same run every time.

#include "app/players/AutomaticPlayer.h"

namespace sizeway {

class RandomPlayer : public AutomaticPlayer {
  public:
    /// Frames a drag value is held: at least this many, fewer than kMaxHold.
    static constexpr int kMinHold = 10;
    static constexpr int kMaxHold = 90;

    RandomPlayer() : AutomaticPlayer("random") {}

  protected:
    void Race(Scene& scene, InterfaceInput& input) override;

  private:
    int framesToNextMove_ = 0;
};

}  // namespace sizeway
