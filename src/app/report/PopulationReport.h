#pragma once

// The population's part of a level report (--population): the members raced, and per level the
// share of the population's races won (a pass), its 95 % interval, the races raced per pass and
// the funnel, the share of the population still playing when the level comes (Population.h).

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/report/LevelFacts.h"
#include "app/report/RaceTask.h"
#include "app/report/ReportOptions.h"

namespace sizeway {

class PopulationReport {
  public:
    /// The population's races: for each level, bot start, member and run, after the plan's
    /// other races.
    static std::vector<RaceTask> PlanRaces(const ReportOptions& options,
                                           const std::vector<LevelFacts>& levels);

    /// Adds `population` to `report` (Build's JSON) from the races of its members, and warns
    /// of each level no member passes; nothing without --population.
    static void Add(const ReportOptions& options, const std::vector<LevelFacts>& levels,
                    const std::vector<RaceTask>& tasks, const std::vector<RaceResult>& results,
                    nlohmann::ordered_json& report);

    /// The figures of the population per level (Add's `population.levels`), from each
    /// member's races won and run per level: `won[m][l]` of `raced[m][l]`.
    static nlohmann::ordered_json Levels(const std::vector<LevelFacts>& levels,
                                         const std::vector<std::vector<int>>& won,
                                         const std::vector<std::vector<int>>& raced);
};

}  // namespace sizeway
