/*
 * Plans the races of a drawn population of novice players and turns their results into figures per
 * level. PlanRaces and Add keep nothing between them: each draws the members again, so both need
 * the same seed and population count. Add finds a race's member by its player name and its level
 * by number, tallies races won and run, reduces the tallies to pass rates and a funnel, then reads
 * those figures back to add warnings to the report's own levels.
 */
#include "app/report/PopulationReport.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "app/report/Population.h"
#include "app/report/ReportBuilder.h"

namespace sizeway {

namespace {

using Json = nlohmann::ordered_json;

double Round(double value, double step) {
    // `step` is the number of parts in one unit, not their size: 0.66667 with 10000 gives 0.6667.
    return std::round(value * step) / step;
}

// Each member's races won and run per level of the report, by the member's place.
struct Tallies {
    // Indexed [member][level], both of one shape; won never exceeds raced, as a win is counted
    // only beside its race.
    std::vector<std::vector<int>> won, raced;
};

Tallies Count(const std::vector<Population::Member>& members, const std::vector<LevelFacts>& levels,
              const std::vector<RaceTask>& tasks, const std::vector<RaceResult>& results) {
    // The name can be the key because Draw gives no two members the same one.
    std::map<std::string, std::size_t> memberOf;
    for (std::size_t m = 0; m < members.size(); ++m) memberOf[members[m].player] = m;
    std::map<int, std::size_t> levelOf;
    // Tasks count levels from 0 and the facts from 1, so level number 3 is looked up as 2; the
    // value is its place in `levels`.
    for (std::size_t l = 0; l < levels.size(); ++l) levelOf[levels[l].number - 1] = l;
    Tallies tallies;
    tallies.won.assign(members.size(), std::vector<int>(levels.size(), 0));
    tallies.raced = tallies.won;
    for (std::size_t i = 0; i < tasks.size() && i < results.size(); ++i) {
        // Races of players outside the population find no member here and are skipped.
        const auto member = memberOf.find(tasks[i].player);
        const auto level = levelOf.find(tasks[i].level);
        // A race that could not run counts in no figure, as in the rest of the report.
        if (member == memberOf.end() || level == levelOf.end() || !results[i].error.empty()) {
            continue;
        }
        ++tallies.raced[member->second][level->second];
        tallies.won[member->second][level->second] += results[i].player.outcome == "won";
    }
    return tallies;
}

Json MembersJson(const std::vector<Population::Member>& members) {
    Json list = Json::array();
    for (const Population::Member& member : members) {
        list.push_back({{"skill", member.skill}, {"player", member.player}});
    }
    return list;
}

std::string Points(double share) {
    // Rounds to whole percent: 0.456 gives "46".
    return std::to_string(static_cast<int>(std::lround(share * 100)));
}

// The population's walls, as a novice's are, and the levels no member passes.
void Warn(const Json& population, Json& levels) {
    // The two arrays are matched by place, so they must list the same levels in the same order.
    for (std::size_t l = 0; l < population.size(); ++l) {
        Json& warnings = levels[l]["warnings"];
        const double now = population[l]["passRate"].get<double>();
        // The first level is compared with itself, a drop of 0.
        const double before = l > 0 ? population[l - 1]["passRate"].get<double>() : now;
        if (before - now > ReportBuilder::kWallDrop) {
            warnings.push_back("a wall for the population: it passes " + Points(now) +
                               " % of its races after " + Points(before) +
                               " % on the level before");
        }
        if (population[l]["won"].get<int>() == 0) {
            warnings.push_back("no member of the population passes it");
        }
    }
}

}  // namespace

std::vector<RaceTask> PopulationReport::PlanRaces(const ReportOptions& options,
                                                  const std::vector<LevelFacts>& levels) {
    std::vector<RaceTask> tasks;
    const std::vector<Population::Member> members =
        Population::Draw(options.seed, options.population);
    for (const LevelFacts& level : levels) {
        for (const std::string& botLevel : options.botLevels) {
            for (const Population::Member& member : members) {
                for (int run = 0; run < options.runs; ++run) {
                    RaceTask task;
                    task.level = level.number - 1;
                    task.botLevel = botLevel;
                    task.player = member.player;
                    task.run = run;
                    // The seed depends on the race itself and not on its place in the list, so
                    // adding levels or runs leaves the seeds of the other races as they were.
                    task.seed = ReportBuilder::RaceSeed(options.seed, task.level, botLevel,
                                                        task.player, run);
                    tasks.push_back(task);
                }
            }
        }
    }
    return tasks;
}

Json PopulationReport::Levels(const std::vector<LevelFacts>& levels,
                              const std::vector<std::vector<int>>& won,
                              const std::vector<std::vector<int>>& raced) {
    std::vector<std::vector<double>> rates;
    // There must be at least one member when there are levels: without rows, Funnel returns an
    // empty list and `playing[l]` below would read past its end.
    for (std::size_t m = 0; m < won.size(); ++m) {
        std::vector<double> rate;
        for (std::size_t l = 0; l < levels.size(); ++l) {
            rate.push_back(raced[m][l] > 0 ? static_cast<double>(won[m][l]) / raced[m][l] : 0);
        }
        rates.push_back(rate);
    }
    // Takes the unrounded rates. With two members at 0.5 and 0 on the first level, the chances to
    // clear it in three tries are 0.875 and 0, so 0.4375 still play the second.
    const std::vector<double> playing = Population::Funnel(rates, Population::kQuitAfterLosses);
    Json list = Json::array();
    for (std::size_t l = 0; l < levels.size(); ++l) {
        // Pooled over the members: 15 wins in 40 races give a pass rate of 0.375 and 2.67 attempts
        // per pass.
        int wins = 0, races = 0, passing = 0;
        for (std::size_t m = 0; m < won.size(); ++m) {
            wins += won[m][l];
            races += raced[m][l];
            // Counts a member once, however many of its races it won.
            passing += won[m][l] > 0;
        }
        const ReportBuilder::Interval interval = ReportBuilder::Wilson(wins, races);
        Json level;
        level["number"] = levels[l].number;
        level["races"] = races;
        level["won"] = wins;
        level["passRate"] = races > 0 ? Round(static_cast<double>(wins) / races, 10000) : 0.0;
        level["passInterval"] = {Round(interval.low, 10000), Round(interval.high, 10000)};
        // Races per pass: what a player of the population spends on average to win it once.
        level["attemptsPerPass"] =
            wins > 0 ? Json(Round(static_cast<double>(races) / wins, 100)) : Json(nullptr);
        level["membersPassing"] = passing;
        level["stillPlaying"] = Round(playing[l], 10000);
        list.push_back(std::move(level));
    }
    return list;
}

void PopulationReport::Add(const ReportOptions& options, const std::vector<LevelFacts>& levels,
                           const std::vector<RaceTask>& tasks,
                           const std::vector<RaceResult>& results, Json& report) {
    // Also keeps an empty population from reaching Levels.
    if (options.population <= 0) return;
    const std::vector<Population::Member> members =
        Population::Draw(options.seed, options.population);
    const Tallies tallies = Count(members, levels, tasks, results);
    Json population;
    population["quitAfterLosses"] = Population::kQuitAfterLosses;
    population["members"] = MembersJson(members);
    population["levels"] = Levels(levels, tallies.won, tallies.raced);
    // Must come before the move below, which takes the figures it reads.
    Warn(population["levels"], report["levels"]);
    report["population"] = std::move(population);
}

}  // namespace sizeway
