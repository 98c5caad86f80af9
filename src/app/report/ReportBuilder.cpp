#include "app/report/ReportBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace sizeway {

namespace {

using Json = nlohmann::ordered_json;

double Round(double value, double step = 1000) {
    return std::round(value * step) / step;
}

// Mean, spread and count of a list of values; nulls when it is empty.
Json Stats(std::vector<double> values) {
    Json stats;
    stats["count"] = values.size();
    if (values.empty()) {
        stats["mean"] = nullptr;
        stats["spread"] = nullptr;
        stats["median"] = nullptr;
        return stats;
    }
    double sum = 0;
    for (double v : values) sum += v;
    const double mean = sum / static_cast<double>(values.size());
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    stats["mean"] = Round(mean);
    stats["spread"] = Round(std::sqrt(squares / static_cast<double>(n)));
    stats["median"] = Round(median);
    return stats;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Share(int part, int whole) {
    return whole > 0 ? Round(static_cast<double>(part) / whole, 10000) : 0;
}

Json IntervalJson(int part, int whole) {
    const ReportBuilder::Interval interval = ReportBuilder::Wilson(part, whole);
    return Json::array({Round(interval.low, 10000), Round(interval.high, 10000)});
}

Json Deaths(const std::vector<const RunnerResult*>& runners) {
    std::map<std::pair<long, std::string>, int> groups;
    for (const RunnerResult* runner : runners) {
        if (runner->outcome != "died") continue;
        ++groups[{std::lround(std::floor(runner->deathAt)), runner->deathKind}];
    }
    Json deaths = Json::array();
    for (const auto& [where, count] : groups) {
        deaths.push_back({{"kind", where.second}, {"at", where.first}, {"count", count}});
    }
    return deaths;
}

bool Finished(const RunnerResult& player) {
    return player.outcome == "won" || player.outcome == "lost";
}

// The figures of a set of races of one player against the bot.
struct Tally {
    std::vector<const RaceResult*> races;

    Json PlayerJson() const {
        int won = 0, lost = 0, died = 0, stuck = 0;
        std::vector<double> times;
        std::vector<const RunnerResult*> runners;
        for (const RaceResult* race : races) {
            const std::string& outcome = race->player.outcome;
            won += outcome == "won";
            lost += outcome == "lost";
            died += outcome == "died";
            stuck += outcome == "stuck";
            if (Finished(race->player)) times.push_back(race->player.seconds);
            runners.push_back(&race->player);
        }
        const int n = static_cast<int>(races.size());
        Json json;
        json["races"] = n;
        json["won"] = won;
        json["lost"] = lost;
        json["died"] = died;
        json["stuck"] = stuck;
        json["winRate"] = Share(won, n);
        json["lossRate"] = Share(lost, n);
        json["deathRate"] = Share(died, n);
        json["winInterval"] = IntervalJson(won, n);
        json["lossInterval"] = IntervalJson(lost, n);
        json["deathInterval"] = IntervalJson(died, n);
        json["finishTime"] = Stats(times);
        json["deaths"] = Deaths(runners);
        return json;
    }

    Json BotJson() const {
        int finished = 0, died = 0, running = 0, easier = 0, harder = 0, easierRaces = 0,
            harderRaces = 0;
        std::vector<double> times;
        std::vector<const RunnerResult*> runners;
        for (const RaceResult* race : races) {
            const std::string& outcome = race->bot.outcome;
            finished += outcome == "finished";
            died += outcome == "died";
            running += outcome != "finished" && outcome != "died";
            if (outcome == "finished") times.push_back(race->bot.seconds);
            runners.push_back(&race->bot);
            easier += race->easier;
            harder += race->harder;
            easierRaces += race->easier > 0;
            harderRaces += race->harder > 0;
        }
        const int n = static_cast<int>(races.size());
        Json json;
        json["finished"] = finished;
        json["died"] = died;
        json["running"] = running;
        json["finishRate"] = Share(finished, n);
        json["finishInterval"] = IntervalJson(finished, n);
        json["finishTime"] = Stats(times);
        json["deaths"] = Deaths(runners);
        json["easier"] = easier;
        json["harder"] = harder;
        json["easierRate"] = Share(easierRaces, n);
        json["harderRate"] = Share(harderRaces, n);
        return json;
    }

    std::vector<double> Margins() const {
        std::vector<double> margins;
        for (const RaceResult* race : races) {
            if (Finished(race->player) && race->bot.outcome == "finished") {
                margins.push_back(race->bot.seconds - race->player.seconds);
            }
        }
        return margins;
    }
};

double HalfWidth(int part, int whole) {
    const ReportBuilder::Interval interval = ReportBuilder::Wilson(part, whole);
    return (interval.high - interval.low) / 2;
}

// The widest half-interval of the shares of one player's races: its win, loss and death rates
// and the bot's finish rate.
double WidestHalf(const std::vector<const RaceResult*>& races) {
    int won = 0, lost = 0, died = 0, finished = 0;
    for (const RaceResult* race : races) {
        won += race->player.outcome == "won";
        lost += race->player.outcome == "lost";
        died += race->player.outcome == "died";
        finished += race->bot.outcome == "finished";
    }
    const int n = static_cast<int>(races.size());
    return std::max(
        {HalfWidth(won, n), HalfWidth(lost, n), HalfWidth(died, n), HalfWidth(finished, n)});
}

bool IsNovice(const std::string& player) {
    return player == "novice" || player.rfind("novice:", 0) == 0;
}

std::string Points(double share) {
    return std::to_string(static_cast<int>(std::lround(share * 100)));
}

uint32_t Mix(uint32_t h, uint32_t value) {
    // One round of a 32-bit hash (Murmur3's mixing step) per value.
    value *= 0xcc9e2d51u;
    value = (value << 15) | (value >> 17);
    value *= 0x1b873593u;
    h ^= value;
    h = (h << 13) | (h >> 19);
    return h * 5 + 0xe6546b64u;
}

uint32_t MixText(uint32_t h, const std::string& text) {
    uint32_t fnv = 2166136261u;
    for (unsigned char c : text) fnv = (fnv ^ c) * 16777619u;
    return Mix(h, fnv);
}

}  // namespace

uint32_t ReportBuilder::RaceSeed(uint32_t seed, int level, const std::string& botLevel,
                                 const std::string& player, int run) {
    uint32_t h = Mix(0x5eed5eedu, seed);
    h = Mix(h, static_cast<uint32_t>(level));
    h = MixText(h, botLevel);
    h = MixText(h, player);
    h = Mix(h, static_cast<uint32_t>(run));
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}

ReportBuilder::Interval ReportBuilder::Wilson(int part, int whole) {
    if (whole <= 0) return {};
    constexpr double z = 1.959964;
    const double n = whole;
    const double p = static_cast<double>(part) / n;
    const double spread = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    const double centre = p + z * z / (2 * n);
    const double scale = 1 + z * z / n;
    return {std::max(0.0, (centre - spread) / scale), std::min(1.0, (centre + spread) / scale)};
}

int ReportBuilder::MostRuns(const ReportOptions& options) {
    return options.precision > 0 ? std::max(options.runs, kPrecisionRuns) : options.runs;
}

std::vector<RaceTask> ReportBuilder::PlanMore(const ReportOptions& options,
                                              const std::vector<RaceTask>& tasks,
                                              const std::vector<RaceResult>& results) {
    std::vector<RaceTask> more;
    if (options.precision <= 0) return more;
    // Each level and bot start: its runs so far and every player's races that ran.
    struct Group {
        int runs = 0;
        std::map<std::string, std::vector<const RaceResult*>> races;
    };
    std::vector<int> levelOrder;
    std::map<std::pair<int, std::string>, Group> groups;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const RaceTask& task = tasks[i];
        if (std::find(levelOrder.begin(), levelOrder.end(), task.level) == levelOrder.end()) {
            levelOrder.push_back(task.level);
        }
        Group& group = groups[{task.level, task.botLevel}];
        group.runs = std::max(group.runs, task.run + 1);
        if (i < results.size() && results[i].error.empty()) {
            group.races[task.player].push_back(&results[i]);
        }
    }
    const double allowed = options.precision / 100.0;
    const int most = MostRuns(options);
    for (int level : levelOrder) {
        for (const std::string& botLevel : options.botLevels) {
            const Group& group = groups[{level, botLevel}];
            if (group.runs >= most) continue;
            double widest = 0;
            for (const std::string& player : options.players) {
                const auto found = group.races.find(player);
                widest =
                    std::max(widest, found == group.races.end() ? 1.0 : WidestHalf(found->second));
            }
            if (widest <= allowed) continue;
            const int next = std::min(most, group.runs * 2);
            for (const std::string& player : options.players) {
                for (int run = group.runs; run < next; ++run) {
                    RaceTask task;
                    task.level = level;
                    task.botLevel = botLevel;
                    task.player = player;
                    task.run = run;
                    task.seed = RaceSeed(options.seed, level, botLevel, player, run);
                    more.push_back(task);
                }
            }
        }
    }
    return more;
}

std::size_t ReportBuilder::WarningCount(const Json& report) {
    std::size_t count = report.value("notRun", std::size_t{0}) > 0 ? 1 : 0;
    for (const Json& level : report["levels"]) count += level["warnings"].size();
    return count;
}

std::vector<RaceTask> ReportBuilder::PlanRaces(const ReportOptions& options,
                                               const std::vector<LevelFacts>& levels) {
    std::vector<RaceTask> tasks;
    for (const LevelFacts& level : levels) {
        for (const std::string& botLevel : options.botLevels) {
            for (const std::string& player : options.players) {
                for (int run = 0; run < options.runs; ++run) {
                    RaceTask task;
                    task.level = level.number - 1;
                    task.botLevel = botLevel;
                    task.player = player;
                    task.run = run;
                    task.seed = RaceSeed(options.seed, task.level, botLevel, player, run);
                    tasks.push_back(task);
                }
            }
        }
    }
    return tasks;
}

Json ReportBuilder::Build(const ReportOptions& options, const std::string& scene,
                          const std::vector<LevelFacts>& levels, const std::vector<RaceTask>& tasks,
                          const std::vector<RaceResult>& results) {
    Json report;
    report["scene"] = scene;
    report["seed"] = options.seed;
    report["runs"] = options.runs;
    report["players"] = options.players;
    report["botLevels"] = options.botLevels;
    report["races"] = tasks.size();
    // Only a report raced to a precision says so, so a report of fixed runs reads as before.
    if (options.precision > 0) {
        report["precision"] = options.precision;
        report["mostRuns"] = MostRuns(options);
    }

    // Races by level number, player and bot level. A race that could not run counts in no
    // figure: it is neither won nor lost, and its level's shares are of the races that ran.
    std::map<int, std::map<std::string, std::map<std::string, Tally>>> byLevel;
    std::vector<std::string> errors;
    std::size_t notRun = tasks.size() > results.size() ? tasks.size() - results.size() : 0;
    for (std::size_t i = 0; i < tasks.size() && i < results.size(); ++i) {
        if (!results[i].error.empty()) {
            ++notRun;
            if (errors.size() < kListedErrors) errors.push_back(results[i].error);
            continue;
        }
        byLevel[tasks[i].level + 1][tasks[i].player][tasks[i].botLevel].races.push_back(
            &results[i]);
    }
    // Only a report with races missing carries the count, so a whole report reads as before.
    if (notRun > 0) report["notRun"] = notRun;

    std::map<std::string, Tally> overall;
    std::map<std::string, std::vector<double>> levelMargins, levelWinRates;
    std::map<std::string, Json> levelTimes;
    // Each novice's win rate on the level before, to find the walls in the curve.
    std::map<std::string, double> previousWins;
    Json levelList = Json::array();
    for (const LevelFacts& facts : levels) {
        Json level;
        level["number"] = facts.number;
        level["name"] = facts.name;
        level["length"] = Round(facts.length, 100);
        level["parts"] = facts.parts;
        level["coins"] = facts.coins;
        Json warnings = Json::array();
        for (const std::string& part : facts.impossible) {
            warnings.push_back("no scale can meet the interval of " + part);
        }
        Json players = Json::object();
        bool anyFinish = false, anyWin = false, twinsDiffer = false;
        double fastest = -1;
        std::map<std::string, int> botFinishes;
        std::map<std::string, double> botWidest;
        std::map<std::string, int> botRuns;
        std::string slowestPlayer;
        double slowest = 0;
        for (const std::string& player : options.players) {
            Tally all;
            Json byBot = Json::object();
            for (const std::string& botLevel : options.botLevels) {
                const Tally& tally = byLevel[facts.number][player][botLevel];
                botWidest[botLevel] = std::max(botWidest[botLevel], WidestHalf(tally.races));
                botRuns[botLevel] =
                    std::max(botRuns[botLevel], static_cast<int>(tally.races.size()));
                all.races.insert(all.races.end(), tally.races.begin(), tally.races.end());
                Json entry = tally.PlayerJson();
                entry.erase("deaths");
                entry["bot"] = tally.BotJson();
                entry["margin"] = Stats(tally.Margins());
                botFinishes[botLevel] += entry["bot"]["finished"].get<int>();
                byBot[botLevel] = std::move(entry);
            }
            overall[player].races.insert(overall[player].races.end(), all.races.begin(),
                                         all.races.end());
            Json entry = all.PlayerJson();
            entry["bot"] = all.BotJson();
            entry["margin"] = Stats(all.Margins());
            entry["byBotLevel"] = std::move(byBot);
            if (entry["won"].get<int>() + entry["lost"].get<int>() > 0) anyFinish = true;
            if (entry["won"].get<int>() > 0) anyWin = true;
            for (const RaceResult* race : all.races) {
                if (Finished(race->player) && race->player.seconds > slowest) {
                    slowest = race->player.seconds;
                    slowestPlayer = player;
                }
            }
            if (IsNovice(player) && previousWins.count(player)) {
                const double before = previousWins[player];
                const double now = entry["winRate"].get<double>();
                if (before - now > kWallDrop) {
                    warnings.push_back("a wall for " + player + ": it wins " + Points(now) +
                                       " % of its races after " + Points(before) +
                                       " % on the level before");
                }
            }
            previousWins[player] = entry["winRate"].get<double>();
            if (!entry["finishTime"]["mean"].is_null()) {
                const double mean = entry["finishTime"]["mean"].get<double>();
                fastest = fastest < 0 ? mean : std::min(fastest, mean);
            }
            levelTimes[player].push_back(entry["finishTime"]["mean"]);
            levelWinRates[player].push_back(entry["winRate"].get<double>());
            if (!entry["margin"]["mean"].is_null()) {
                levelMargins[player].push_back(entry["margin"]["median"].get<double>());
            }
            for (const RaceResult* race : all.races) {
                if (race->twinsPlayer != race->twinsBot || race->twinsLinked != race->twinsBot) {
                    twinsDiffer = true;
                }
            }
            players[player] = std::move(entry);
        }
        if (!anyFinish) warnings.push_back("no player reached the finish");
        if (anyFinish && !anyWin) warnings.push_back("no player wins it");
        if (slowest > kLongestRace) {
            warnings.push_back("a race longer than 45 s: " + slowestPlayer + " took " +
                               std::to_string(static_cast<int>(std::round(slowest))) + " s");
        }
        if (twinsDiffer) {
            warnings.push_back(
                "the twin parts of the two roads do not match: each twin part of "
                "the bot's road must stand for one of the player's");
        }
        if (fastest >= 0 && fastest < kShortestLevel) {
            warnings.push_back("shorter than 15 s: the fastest player's mean race is " +
                               std::to_string(static_cast<int>(std::round(fastest))) + " s");
        }
        if (fastest > kLongestLevel) {
            warnings.push_back("longer than 60 s: the fastest player's mean race is " +
                               std::to_string(static_cast<int>(std::round(fastest))) + " s");
        }
        for (const std::string& botLevel : options.botLevels) {
            if (botFinishes[botLevel] == 0) {
                warnings.push_back("the bot starting at " + botLevel + " never finishes");
            }
            if (options.precision > 0 && botWidest[botLevel] > options.precision / 100.0) {
                warnings.push_back("against the bot starting at " + botLevel + ", a share is ±" +
                                   Points(botWidest[botLevel]) + " points after " +
                                   std::to_string(botRuns[botLevel]) + " races, wider than ±" +
                                   std::to_string(options.precision) + " asked");
            }
        }
        level["players"] = std::move(players);
        level["warnings"] = std::move(warnings);
        levelList.push_back(std::move(level));
    }
    report["levels"] = std::move(levelList);

    // The whole report at a glance, per player.
    Json figures = Json::object();
    for (const std::string& player : options.players) {
        const Tally& tally = overall[player];
        Json entry = tally.PlayerJson();
        entry.erase("deaths");
        entry["bot"] = tally.BotJson();
        entry.erase("finishTime");
        entry["bot"].erase("deaths");
        entry["margin"] = Stats(tally.Margins());
        entry["marginMedianOverLevels"] = Round(Median(levelMargins[player]));
        entry["winRateByLevel"] = levelWinRates[player];
        entry["finishTimeByLevel"] =
            levelTimes[player].is_null() ? Json::array() : levelTimes[player];
        figures[player] = std::move(entry);
    }
    report["figures"] = std::move(figures);
    report["errors"] = errors;
    return report;
}

}  // namespace sizeway
