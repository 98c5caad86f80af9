#pragma once

// Turns the races of a level report into the report's figures (report.json, the source of
// report.md and report.html). Rates are shares of the races in [0, 1]; times are real seconds;
// a margin is the bot's time minus the player's over the races that both runners finished (so
// a positive margin is the player's lead); a spread is the population standard deviation.
// Deaths are grouped by the kind of the obstacle and the whole road unit at which the runner
// touched it.

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/report/LevelFacts.h"
#include "app/report/RaceTask.h"
#include "app/report/ReportOptions.h"

namespace sizeway {

class ReportBuilder {
  public:
    /// Race time bounds of a level outside which it is warned about.
    static constexpr double kShortestLevel = 15;
    static constexpr double kLongestLevel = 60;
    /// The most faults of races that could not run listed in `errors` (`notRun` counts all).
    static constexpr std::size_t kListedErrors = 5;

    /// The races of the report in the order the report plans them: for each level, bot level,
    /// player and run, in that nesting; each with its own seed drawn from `options.seed`.
    static std::vector<RaceTask> PlanRaces(const ReportOptions& options,
                                           const std::vector<LevelFacts>& levels);

    /// The seed of one race, a mix of the report's seed and the race's place in the plan (not
    /// its position, so adding a player does not change the other players' races).
    static uint32_t RaceSeed(uint32_t seed, int level, const std::string& botLevel,
                             const std::string& player, int run);

    /// The report of `results` (one per task of `tasks`).
    static nlohmann::ordered_json Build(const ReportOptions& options, const std::string& scene,
                                        const std::vector<LevelFacts>& levels,
                                        const std::vector<RaceTask>& tasks,
                                        const std::vector<RaceResult>& results);
};

}  // namespace sizeway
