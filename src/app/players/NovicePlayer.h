#pragma once

// A player who reads the road as the perfect player does but acts with a person's limits. When
// the plan asks for another scale (a new road part ahead), the finger waits a reaction delay
// before it moves, and now and then it reads the road late and waits longer. It then moves
// towards the planned drag value at a bounded speed and comes to rest a little beside it: each
// new aim is the plan's scale plus an error drawn uniformly in [-error, error]. Its draws come
// from the global random source, so a seeded run is the same run every time.
//
// It reads only the parts that have come within its sight, so each part is a new one to react
// to. Options (--player novice:NAME=VALUE,...; docs/automatic-players.md): delay (seconds),
// speed (drag units per second), error (scale units), late (chance of a late read), lateBy
// (seconds a late read adds), sight (road units), cruise (the scale held on open road).

#include <string>

#include "app/players/PerfectPlayer.h"

namespace sizeway {

struct NoviceLimits {
    /// Seconds between a change of the plan and the finger starting to move.
    float delay = 0.35f;
    /// How fast the finger moves, in drag units (the full range is 2) per second.
    float speed = 4.0f;
    /// Largest distance, in scale units, between where the finger comes to rest and the plan.
    float error = 0.055f;
    /// Chance that a change of the plan is read late.
    float late = 0.15f;
    /// Seconds a late read adds to the delay.
    float lateBy = 0.4f;
    /// How far ahead (road units) a road part must come before it is read at all.
    float sight = 10.0f;
    /// The scale held where no part in sight asks for another: a little below the fastest.
    float cruise = 0.7f;
};

class NovicePlayer : public PerfectPlayer {
  public:
    using Limits = NoviceLimits;

    explicit NovicePlayer(Limits limits = {}) : PerfectPlayer("novice"), limits_(limits) {
        sight = limits_.sight;
        preferredScale = limits_.cruise;
    }

    /// Reads "NAME=VALUE,..." (the text after "novice:") into `limits`; false with `error` set
    /// on an unknown name or a value out of range (all are 0 or more; late and cruise are at
    /// most 1; speed is above 0).
    static bool ParseLimits(const std::string& text, Limits& limits, std::string& error);

    const Limits& GetLimits() const { return limits_; }

  protected:
    void Race(Scene& scene, InterfaceInput& input) override;

  private:
    Limits limits_;
    /// The planned scale last seen, and the drag value the finger is heading for.
    float seenPlan_ = -1;
    float aim_ = 0;
    /// The drag value the finger is at.
    float finger_ = 0;
    /// Real time at which the finger starts towards the plan seen last; < 0: nothing pending.
    double moveAt_ = -1;
    double lastTime_ = -1;
};

}  // namespace sizeway
