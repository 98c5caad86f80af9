#pragma once

// What a replay checks the game by: the state of a race in a few numbers (both runners' places
// and scales, the coins, the level, the races ended) and a checksum of them. Two runs that were
// given the same frames have the same checksum after every frame; the first frame whose
// checksum differs is where they parted. Reading it allocates nothing.

#include <cstdint>
#include <string>

#include "core/base/Math.h"
#include "core/object/Handle.h"
#include "flow/GameMaster.h"

namespace sizeway {

class Scene;

struct GameState {
    Vector3 runner;
    float runnerScale = 0;
    Vector3 bot;
    float botScale = 0;
    int coins = 0;
    int level = 0;
    /// The races ended so far in the run.
    int races = 0;
    std::uint32_t checksum = 0;

    /// One line that names every number.
    std::string Describe() const;
};

class GameStateProbe {
  public:
    /// Watches the game of `scene` (a scene without a game controller reads as all zeros).
    explicit GameStateProbe(Scene& scene);

    /// The state now, with `races` ended so far.
    GameState Read(int races) const;

  private:
    Handle<GameMaster> game_;
};

}  // namespace sizeway
