#pragma once

// A population of novice players for the level report, and what it makes of a curve of levels.
//
// Each member has a skill in [0, 1]: the mean of two uniform draws, so skills follow the
// triangular distribution on [0, 1] with its peak at 0.5 (half the members within 0.15 of the
// middle, one in eight below 0.25 and one in eight above 0.75). Skill 0.5 is the default novice;
// each limit moves in a straight line with the skill, from the weakest (0) to the strongest
// member (1): the reaction delay from 0.5 to 0.2 s, the error from 0.08 to 0.03 scale units and
// the chance of a late read from 0.25 to 0.05. The draws are a hash of the seed and the member's
// number, so a seed gives the same members on every machine.
//
// The funnel: a player goes on to the next level once it wins, and quits a level after
// kQuitAfterLosses losses in a row. A member who wins a race of a level with chance p clears it
// with chance 1 - (1 - p)^K; the share still playing at a level is the mean over the members of
// the product of their chances to clear each level before it.

#include <cstdint>
#include <string>
#include <vector>

#include "app/players/NovicePlayer.h"

namespace sizeway {

class Population {
  public:
    /// The most members a population has (--population).
    static constexpr int kMaxMembers = 100;
    /// A player quits after this many losses in a row on one level.
    static constexpr int kQuitAfterLosses = 3;

    struct Member {
        /// In [0, 1]: 0 the weakest member, 1 the strongest, 0.5 the default novice.
        double skill = 0.5;
        /// The automatic player that races as this member ("novice:delay=…,error=…,late=…").
        std::string player;
    };

    /// The `count` members drawn from `seed`, in the order of their numbers.
    static std::vector<Member> Draw(uint32_t seed, int count);

    /// The novice limits of a member of this skill (clamped to [0, 1]).
    static NoviceLimits LimitsOf(double skill);

    /// The player name of a member of this skill.
    static std::string PlayerOf(double skill);

    /// The chance that a player who wins each race with chance `winRate` wins a level before it
    /// has lost `quitAfter` races of it in a row.
    static double ClearChance(double winRate, int quitAfter);

    /// The share of the members still playing at each level: `winRates[m][l]` is member m's win
    /// rate on the l-th level; everyone plays the first level.
    static std::vector<double> Funnel(const std::vector<std::vector<double>>& winRates,
                                      int quitAfter);
};

}  // namespace sizeway
