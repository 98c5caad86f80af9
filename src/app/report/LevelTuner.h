#pragma once

// The search of `sizeway tune` for one level: which setting of the level's knobs brings the
// population's pass rate up to the curve aimed at, while the perfect player still wins, the bot
// still finishes and the race stays short enough.
//
// The curve: level 1 is passed in 95 % of the population's races, then the aim falls in a
// straight line to 52.5 % at level 20 (the middle of 45-60 %) and stays there. A level is left
// as it is while its pass rate is at most kBelowCurve under the aim and at most kLargestStep
// under the level before (no wall); below that, the knobs' settings are raced in order, each
// easier than the one before, and the first that reaches both is kept (or, when none does, the
// one that comes closest). The knobs can only make a level easier, so a level above the curve
// stays as it is.

#include <cstddef>
#include <functional>

namespace sizeway {

/// What one setting of a level's knobs gave when raced.
struct TuneTrial {
    /// The population's share of races won.
    double pass = 0;
    /// The perfect player's share of races won.
    double perfect = 0;
    /// The bot's share of races finished against the perfect player.
    double botFinish = 0;
    /// The perfect player's mean race, start to finish, in seconds; 0 when it never finished.
    double perfectTime = 0;
};

class LevelTuner {
  public:
    /// The population's pass rate aimed at on level 1 and from level 20 on.
    static constexpr double kFirstAim = 0.95;
    static constexpr double kLastAim = 0.525;
    static constexpr int kLastAimLevel = 20;
    /// How far under the aim a level's pass rate may be and still be left as it is.
    static constexpr double kBelowCurve = 0.15;
    /// The largest fall from one level's pass rate to the next's that is not a wall.
    static constexpr double kLargestStep = 0.15;
    /// The bounds every setting kept must hold.
    static constexpr double kLeastPerfectWins = 0.85;
    static constexpr double kLeastBotFinishes = 0.70;
    static constexpr double kShortestRace = 20;
    static constexpr double kLongestRace = 45;

    /// What the search kept.
    struct Choice {
        /// The setting kept (0: the level as it is) and what it gave.
        std::size_t setting = 0;
        TuneTrial trial;
        /// What the level as it is gave.
        TuneTrial shipped;
        /// The settings raced.
        std::size_t raced = 0;
    };

    /// The pass rate aimed at on level `number` (from 1).
    static double Aim(int number);

    /// The least pass rate accepted on level `number` after a level passed at `previous`.
    static double Least(int number, double previous);

    /// Whether a setting holds the bounds: the perfect player wins, the bot finishes (each at
    /// least as often as the bound asks, or as the level as it is, `shipped`, when that is
    /// less), and the perfect player's race is neither too short nor too long.
    static bool Holds(const TuneTrial& trial, const TuneTrial& shipped);

    /// Races settings 0 to `count` - 1 in order (`race` gives what each gives; each easier
    /// than the one before) until one holds the bounds and is passed at `least` or more; keeps
    /// that one, else the setting that holds the bounds with the highest pass rate above the
    /// level as it is, else 0.
    static Choice Search(std::size_t count, const std::function<TuneTrial(std::size_t)>& race,
                         double least);
};

}  // namespace sizeway
