#pragma once

// Turns the races of a level report into the report's figures (report.json, the source of
// report.md and report.html). Rates are shares of the races in [0, 1]; times are real seconds;
// a margin is the bot's time minus the player's over the races that both runners finished (so
// a positive margin is the player's lead); a spread is the population standard deviation.
// Deaths are grouped by the kind of the obstacle and the whole road unit at which the runner
// touched it. Every share comes with its 95 % interval (Wilson's score interval, which stays
// inside [0, 1] and means something at 0 and at 100 %, where the plain one shrinks to a point).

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
    /// A race (start to outcome) longer than this is warned about: a player would give up.
    static constexpr double kLongestRace = 45;
    /// A novice's win rate that falls by more than this from the level before is a wall.
    static constexpr double kWallDrop = 0.25;
    /// The most runs per level, bot start and player that --precision races.
    static constexpr int kPrecisionRuns = 400;
    /// The most faults of races that could not run listed in `errors` (`notRun` counts all).
    static constexpr std::size_t kListedErrors = 5;

    /// A share's 95 % interval, in [0, 1].
    struct Interval {
        double low = 0;
        double high = 1;
    };

    /// Wilson's 95 % score interval of `part` successes in `whole` trials; [0, 1] without any.
    static Interval Wilson(int part, int whole);

    /// The races of the report in the order the report plans them: for each level, bot level,
    /// player and run, in that nesting; each with its own seed drawn from `options.seed`.
    static std::vector<RaceTask> PlanRaces(const ReportOptions& options,
                                           const std::vector<LevelFacts>& levels);

    /// The seed of one race, a mix of the report's seed and the race's place in the plan (not
    /// its position, so adding a player does not change the other players' races).
    static uint32_t RaceSeed(uint32_t seed, int level, const std::string& botLevel,
                             const std::string& player, int run);

    /// With --precision: the next races of each level and bot start whose shares (any player's
    /// win, loss and death rates and the bot's finish rate) are not yet all within the
    /// precision asked: as many more runs as it has had, up to the cap. Empty when every group
    /// is precise enough or at the cap. Depends only on the races so far, so it is the same for
    /// a seed on any machine.
    static std::vector<RaceTask> PlanMore(const ReportOptions& options,
                                          const std::vector<RaceTask>& tasks,
                                          const std::vector<RaceResult>& results);

    /// The most runs per level, bot start and player the options can race.
    static int MostRuns(const ReportOptions& options);

    /// The number of warnings of a report (Build's JSON), races that could not run included.
    static std::size_t WarningCount(const nlohmann::ordered_json& report);

    /// The report of `results` (one per task of `tasks`).
    static nlohmann::ordered_json Build(const ReportOptions& options, const std::string& scene,
                                        const std::vector<LevelFacts>& levels,
                                        const std::vector<RaceTask>& tasks,
                                        const std::vector<RaceResult>& results);
};

}  // namespace sizeway
