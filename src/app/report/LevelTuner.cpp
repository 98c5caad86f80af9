/*
 * Search races the shipped level first and takes it as the yardstick: Holds relaxes its win and
 * finish bounds to what that level gave, and a later setting must beat the best pass rate so far.
 * Least supplies the threshold that ends the search.
 */
#include "app/report/LevelTuner.h"

#include <algorithm>

namespace sizeway {

double LevelTuner::Aim(int number) {
    const int level = std::clamp(number, 1, kLastAimLevel);
    // Level 10 gives 0.95 - 0.425 * 9 / 19, about 0.749.
    return kFirstAim + (kLastAim - kFirstAim) * (level - 1) / (kLastAimLevel - 1);
}

double LevelTuner::Least(int number, double previous) {
    // The stricter limit wins: level 20 after 0.60 needs 0.45, not 0.375.
    return std::max(Aim(number) - kBelowCurve, previous - kLargestStep);
}

bool LevelTuner::Holds(const TuneTrial& trial, const TuneTrial& shipped) {
    return trial.perfect >= std::min(kLeastPerfectWins, shipped.perfect) &&
           trial.botFinish >= std::min(kLeastBotFinishes, shipped.botFinish) &&
           trial.perfectTime >= kShortestRace && trial.perfectTime <= kLongestRace;
}

LevelTuner::Choice LevelTuner::Search(std::size_t count,
                                      const std::function<TuneTrial(std::size_t)>& race,
                                      double least) {
    Choice choice;
    if (count == 0) return choice;
    choice.shipped = choice.trial = race(0);
    choice.raced = 1;
    // The level as it is stays when it is good enough, or when nothing else does better.
    if (choice.shipped.pass >= least) return choice;
    for (std::size_t setting = 1; setting < count; ++setting) {
        const TuneTrial trial = race(setting);
        ++choice.raced;
        // A tie keeps the earlier setting, which changes the level less.
        if (!Holds(trial, choice.shipped) || trial.pass <= choice.trial.pass) continue;
        choice.setting = setting;
        choice.trial = trial;
        if (trial.pass >= least) break;
    }
    return choice;
}

}  // namespace sizeway
