/*
 * Plans the races of a report, gives each a repeatable seed and turns the results into the
 * report's JSON. PlanRaces lays out the first tasks; PlanMore looks at what has run and returns
 * further tasks while a share is less sure than the asked precision; Build sorts the results by
 * level, player and bot start and draws the figures and warnings from them. Tasks and results are
 * matched by index alone, so both lists must keep the same order. The tallies in between hold
 * pointers into the results, which must stay in place while they are read.
 */
#include "app/report/ReportBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "app/report/PopulationReport.h"

namespace sizeway {

namespace {

using Json = nlohmann::ordered_json;

// `step` is the number of steps in one unit, not the size of one: 1000 keeps three decimals
// (12.34567 becomes 12.346) and 100 keeps two.
double Round(double value, double step = 1000) {
    return std::round(value * step) / step;
}

// Mean, spread and count of a list of values; nulls when it is empty.
Json Stats(std::vector<double> values) {
    Json stats;
    stats["count"] = values.size();
    // Null keeps "no values" apart from a true zero. Mean and median are null together, so
    // ScanPlayer can test the one and read the other.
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
    // Divided by n, not n - 1: the spread of these very values. For 1, 2, 4 and 9 the mean is 4,
    // the squares add up to 38, the spread is 3.082 and the median 3.
    stats["spread"] = Round(std::sqrt(squares / static_cast<double>(n)));
    stats["median"] = Round(median);
    return stats;
}

// Unlike Stats, an empty list gives 0 here, not null, and the result is not rounded.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A fraction from 0 to 1 with four decimals, so 1 of 3 is 0.3333. With no races the share is 0,
// which avoids a division by zero.
double Share(int part, int whole) {
    return whole > 0 ? Round(static_cast<double>(part) / whole, 10000) : 0;
}

// The low bound comes first; both are rounded like Share, so a share and its interval can be set
// side by side.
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

// A lost race counts as finished: the player reached the end, only later than needed. Times and
// margins are taken from these races alone, since the seconds of a death or a stuck run are no
// race time.
bool Finished(const RunnerResult& player) {
    return player.outcome == "won" || player.outcome == "lost";
}

// The figures of a set of races of one player against the bot.
struct Tally {
    // Pointers into the caller's results, not owned; a Tally must not outlive that vector or see
    // it reallocate.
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
        // Every rate and interval below is over all the races of the tally, stuck ones included,
        // so the win, loss and death rates need not add up to 1.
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
            // Whatever is neither finished nor died counts as running, so the three counts always
            // add up to the races.
            running += outcome != "finished" && outcome != "died";
            if (outcome == "finished") times.push_back(race->bot.seconds);
            runners.push_back(&race->bot);
            // `easier` and `harder` add up the counts of each race, while the rates below use the
            // number of races with at least one. Counts of 0, 3 and 1 give easier 4 but an
            // easierRate of 2 in 3, 0.6667.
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

    // Seconds the player is ahead of the bot: 30 s against the bot's 32.5 s is 2.5, and a negative
    // margin means the bot was faster. A race counts only when both reached the finish, so there
    // may be fewer margins than races.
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
    // For the same number of races an interval is widest near a share of one half: of 10 races, 5
    // won gives a half-width of about 0.263 and none won about 0.139. The share nearest to one
    // half therefore decides.
    return std::max(
        {HalfWidth(won, n), HalfWidth(lost, n), HalfWidth(died, n), HalfWidth(finished, n)});
}

// Matches the plain name or the prefix with its colon, so "novice:2" is a novice and "novices" is
// not.
bool IsNovice(const std::string& player) {
    return player == "novice" || player.rfind("novice:", 0) == 0;
}

// Whole percentage points for the warning texts: 0.456 becomes "46".
std::string Points(double share) {
    return std::to_string(static_cast<int>(std::lround(share * 100)));
}

// The state goes in and comes out, so values are chained and their order changes the result. The
// arithmetic must stay unsigned 32-bit, as it relies on wrapping round.
uint32_t Mix(uint32_t h, uint32_t value) {
    // One round of a 32-bit hash (Murmur3's mixing step) per value.
    value *= 0xcc9e2d51u;
    value = (value << 15) | (value >> 17);
    value *= 0x1b873593u;
    h ^= value;
    h = (h << 13) | (h >> 19);
    return h * 5 + 0xe6546b64u;
}

// Text is first reduced to one number with FNV-1a and then mixed in as a single value. Reading the
// bytes as unsigned keeps those above 127 from being sign-extended, which would make the hash
// depend on the platform's char.
uint32_t MixText(uint32_t h, const std::string& text) {
    uint32_t fnv = 2166136261u;
    for (unsigned char c : text) fnv = (fnv ^ c) * 16777619u;
    return Mix(h, fnv);
}

// `level` counts from zero here. PlanRaces and PlanMore both build their tasks through this
// function, so an added run is seeded just as a first one is.
RaceTask MakeTask(uint32_t seed, int level, const std::string& botLevel, const std::string& player,
                  int run) {
    RaceTask task;
    task.level = level;
    task.botLevel = botLevel;
    task.player = player;
    task.run = run;
    task.seed = ReportBuilder::RaceSeed(seed, level, botLevel, player, run);
    return task;
}

// One level and bot start of a plan: its runs so far and every player's races that ran.
struct RunGroup {
    // One past the highest run index planned for any player, failed races included; the next run
    // to add starts here.
    int runs = 0;
    std::map<std::string, std::vector<const RaceResult*>> races;
};

struct RunGroups {
    // Levels in the order they first appear in the tasks. The map below sorts by number, so the
    // plan's own order has to be kept apart.
    std::vector<int> levelOrder;
    std::map<std::pair<int, std::string>, RunGroup> groups;
};

RunGroups GroupRuns(const std::vector<RaceTask>& tasks, const std::vector<RaceResult>& results) {
    RunGroups runs;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const RaceTask& task = tasks[i];
        std::vector<int>& order = runs.levelOrder;
        if (std::find(order.begin(), order.end(), task.level) == order.end()) {
            order.push_back(task.level);
        }
        RunGroup& group = runs.groups[{task.level, task.botLevel}];
        group.runs = std::max(group.runs, task.run + 1);
        // A task whose result is not there yet or carries an error still counts as a run above,
        // but gives no race. PlanMore thus never plans the same run twice.
        if (i < results.size() && results[i].error.empty()) {
            group.races[task.player].push_back(&results[i]);
        }
    }
    return runs;
}

// The widest half-interval of any player's shares in a group; a player without races has
// learnt nothing yet, so its shares are as wide as can be.
double WidestOfPlayers(const ReportOptions& options, const RunGroup& group) {
    double widest = 0;
    for (const std::string& player : options.players) {
        const auto found = group.races.find(player);
        // Bounds are held within 0 and 1, so no half-interval from real races exceeds 0.5; 1.0
        // outranks them all.
        widest = std::max(widest, found == group.races.end() ? 1.0 : WidestHalf(found->second));
    }
    return widest;
}

Json SettingsJson(const ReportOptions& options, const std::string& scene, std::size_t races) {
    Json report;
    report["scene"] = scene;
    report["seed"] = options.seed;
    report["runs"] = options.runs;
    report["players"] = options.players;
    report["botLevels"] = options.botLevels;
    // The number of races planned, including those that did not run.
    report["races"] = races;
    // Only a report raced to a precision says so, so a report of fixed runs reads as before.
    if (options.precision > 0) {
        report["precision"] = options.precision;
        report["mostRuns"] = ReportBuilder::MostRuns(options);
    }
    return report;
}

// The races that ran by level number, player and bot level, and the faults of those that did
// not.
struct RaceTable {
    // The keys are the level number as shown, the player and the bot level, in that order; the
    // tasks' levels count from zero.
    std::map<int, std::map<std::string, std::map<std::string, Tally>>> byLevel;
    std::vector<std::string> errors;
    std::size_t notRun = 0;

    const Tally& Races(int level, const std::string& player, const std::string& botLevel) const {
        // Shared by all calls that find nothing, so the returned reference stays valid and callers
        // can treat a missing entry as a tally without races.
        static const Tally none;
        const auto atLevel = byLevel.find(level);
        if (atLevel == byLevel.end()) return none;
        const auto ofPlayer = atLevel->second.find(player);
        if (ofPlayer == atLevel->second.end()) return none;
        const auto fromBot = ofPlayer->second.find(botLevel);
        return fromBot == ofPlayer->second.end() ? none : fromBot->second;
    }
};

// A race that could not run counts in no figure: it is neither won nor lost, and its level's
// shares are of the races that ran.
RaceTable SortRaces(const std::vector<RaceTask>& tasks, const std::vector<RaceResult>& results) {
    RaceTable table;
    // Tasks beyond the end of the results never ran. With 100 tasks, 90 results and 2 errors among
    // them, notRun ends at 12.
    table.notRun = tasks.size() > results.size() ? tasks.size() - results.size() : 0;
    for (std::size_t i = 0; i < tasks.size() && i < results.size(); ++i) {
        if (!results[i].error.empty()) {
            ++table.notRun;
            // Only the first kListedErrors texts are kept; the count above goes on past that
            // limit.
            if (table.errors.size() < ReportBuilder::kListedErrors) {
                table.errors.push_back(results[i].error);
            }
            continue;
        }
        const RaceTask& task = tasks[i];
        table.byLevel[task.level + 1][task.player][task.botLevel].races.push_back(&results[i]);
    }
    return table;
}

// What the report gathers from level to level: every player's races, its figures per level,
// and each novice's win rate on the level before (to find the walls in the curve).
struct Curve {
    std::map<std::string, Tally> overall;
    // `winRates` gets an entry for each level, while `margins` skips a level without any margin,
    // so positions in the two lists need not match.
    std::map<std::string, std::vector<double>> margins, winRates;
    std::map<std::string, Json> times;
    std::map<std::string, double> previousWins;
};

// What one level's races show beyond their figures, for the level's warnings.
struct LevelScan {
    Json warnings = Json::array();
    bool anyFinish = false, anyWin = false, twinsDiffer = false;
    // -1 until a player with a mean finish time is seen.
    double fastest = -1;
    std::map<std::string, int> botFinishes;
    // Per bot start, the widest half-interval and the most races of any one player, not sums over
    // the players.
    std::map<std::string, double> botWidest;
    std::map<std::string, int> botRuns;
    std::string slowestPlayer;
    double slowest = 0;
};

// A player's figures against one bot start of a level.
Json ByBotJson(const Tally& tally) {
    Json entry = tally.PlayerJson();
    // Only the player's own list of deaths goes; the one inside "bot" is added afterwards and
    // stays.
    entry.erase("deaths");
    entry["bot"] = tally.BotJson();
    entry["margin"] = Stats(tally.Margins());
    return entry;
}

void WarnOfWall(const std::string& player, double now, LevelScan& scan, Curve& curve) {
    const auto before = curve.previousWins.find(player);
    // The drop is in shares and must exceed kWallDrop: from 0.62 to 0.15 is a drop of 0.47. On the
    // first level there is nothing to compare with, so no warning is given.
    if (IsNovice(player) && before != curve.previousWins.end() &&
        before->second - now > ReportBuilder::kWallDrop) {
        scan.warnings.push_back("a wall for " + player + ": it wins " + Points(now) +
                                " % of its races after " + Points(before->second) +
                                " % on the level before");
    }
    // Stored after the comparison, otherwise the level would be compared with itself. This also
    // makes the order in which Build visits the levels matter.
    curve.previousWins[player] = now;
}

// Notes what a player's races on a level show: finishes, wins, the slowest race, the fastest
// mean, twin parts that do not pair up and a wall; adds its figures to the curve.
void ScanPlayer(const std::string& player, const Json& entry, const Tally& all, LevelScan& scan,
                Curve& curve) {
    if (entry["won"].get<int>() + entry["lost"].get<int>() > 0) scan.anyFinish = true;
    if (entry["won"].get<int>() > 0) scan.anyWin = true;
    for (const RaceResult* race : all.races) {
        if (Finished(race->player) && race->player.seconds > scan.slowest) {
            scan.slowest = race->player.seconds;
            scan.slowestPlayer = player;
        }
        // All three counts have to agree: 3 and 3 parts with only 2 linked is a mismatch. One such
        // race is enough to flag the level.
        if (race->twinsPlayer != race->twinsBot || race->twinsLinked != race->twinsBot) {
            scan.twinsDiffer = true;
        }
    }
    WarnOfWall(player, entry["winRate"].get<double>(), scan, curve);
    const Json& mean = entry["finishTime"]["mean"];
    if (!mean.is_null()) {
        scan.fastest =
            scan.fastest < 0 ? mean.get<double>() : std::min(scan.fastest, mean.get<double>());
    }
    // A null mean is added too, so the list keeps one place per level. The first push turns the
    // empty JSON value into an array.
    curve.times[player].push_back(mean);
    curve.winRates[player].push_back(entry["winRate"].get<double>());
    if (!entry["margin"]["mean"].is_null()) {
        curve.margins[player].push_back(entry["margin"]["median"].get<double>());
    }
}

// A player's figures on a level, over all bot starts and by bot start.
Json PlayerLevelJson(const ReportOptions& options, const RaceTable& table, int level,
                     const std::string& player, LevelScan& scan, Curve& curve) {
    Tally all;
    Json byBot = Json::object();
    for (const std::string& botLevel : options.botLevels) {
        const Tally& tally = table.Races(level, player, botLevel);
        // Taken per bot start before the races are pooled, because the asked precision applies to
        // each bot start and not to the level as a whole.
        scan.botWidest[botLevel] = std::max(scan.botWidest[botLevel], WidestHalf(tally.races));
        scan.botRuns[botLevel] =
            std::max(scan.botRuns[botLevel], static_cast<int>(tally.races.size()));
        all.races.insert(all.races.end(), tally.races.begin(), tally.races.end());
        Json entry = ByBotJson(tally);
        // Must be read before `entry` is moved into `byBot` on the next step.
        scan.botFinishes[botLevel] += entry["bot"]["finished"].get<int>();
        byBot[botLevel] = std::move(entry);
    }
    std::vector<const RaceResult*>& overall = curve.overall[player].races;
    overall.insert(overall.end(), all.races.begin(), all.races.end());
    // Computed anew from the pooled races rather than averaged over the bot starts, so a start
    // with more races weighs more.
    Json entry = all.PlayerJson();
    entry["bot"] = all.BotJson();
    entry["margin"] = Stats(all.Margins());
    entry["byBotLevel"] = std::move(byBot);
    // Needs the margin and finish time already in `entry`: it reads them through a const
    // reference, where a missing key may not be looked up.
    ScanPlayer(player, entry, all, scan, curve);
    return entry;
}

std::string WholeSeconds(double seconds) {
    return std::to_string(static_cast<int>(std::round(seconds)));
}

// The warnings of a level drawn from all its players' races.
void WarnOfLevel(LevelScan& scan) {
    Json& warnings = scan.warnings;
    // The first two warnings exclude each other: a level that is only ever lost was finished, so
    // it gets the second.
    if (!scan.anyFinish) warnings.push_back("no player reached the finish");
    if (scan.anyFinish && !scan.anyWin) warnings.push_back("no player wins it");
    if (scan.slowest > ReportBuilder::kLongestRace) {
        warnings.push_back("a race longer than 45 s: " + scan.slowestPlayer + " took " +
                           WholeSeconds(scan.slowest) + " s");
    }
    if (scan.twinsDiffer) {
        warnings.push_back(
            "the twin parts of the two roads do not match: each twin part of "
            "the bot's road must stand for one of the player's");
    }
    // The check for 0 or more keeps the -1 of a level nobody finished from passing as a very short
    // race.
    if (scan.fastest >= 0 && scan.fastest < ReportBuilder::kShortestLevel) {
        warnings.push_back("shorter than 15 s: the fastest player's mean race is " +
                           WholeSeconds(scan.fastest) + " s");
    }
    if (scan.fastest > ReportBuilder::kLongestLevel) {
        warnings.push_back("longer than 60 s: the fastest player's mean race is " +
                           WholeSeconds(scan.fastest) + " s");
    }
}

// The warnings of each bot start of a level: one the bot never finishes from, and one still
// less precise than --precision asked.
void WarnOfBotStarts(const ReportOptions& options, LevelScan& scan) {
    for (const std::string& botLevel : options.botLevels) {
        if (scan.botFinishes[botLevel] == 0) {
            scan.warnings.push_back("the bot starting at " + botLevel + " never finishes");
        }
        // Precision is given in percentage points and the widths are shares, so 5 is compared as
        // 0.05. PlanMore uses the same limit; this warning is for starts still wider when no more
        // races were added.
        if (options.precision > 0 && scan.botWidest[botLevel] > options.precision / 100.0) {
            scan.warnings.push_back("against the bot starting at " + botLevel + ", a share is ±" +
                                    Points(scan.botWidest[botLevel]) + " points after " +
                                    std::to_string(scan.botRuns[botLevel]) +
                                    " races, wider than ±" + std::to_string(options.precision) +
                                    " asked");
        }
    }
}

Json LevelJson(const ReportOptions& options, const LevelFacts& facts, const RaceTable& table,
               Curve& curve) {
    Json level;
    level["number"] = facts.number;
    level["name"] = facts.name;
    level["length"] = Round(facts.length, 100);
    level["parts"] = facts.parts;
    level["coins"] = facts.coins;
    // Fresh for each level, while `curve` carries over from one level to the next. Warnings keep
    // the order of the steps below: impossible parts, walls, the level as a whole, then the bot
    // starts.
    LevelScan scan;
    for (const std::string& part : facts.impossible) {
        scan.warnings.push_back("no scale can meet the interval of " + part);
    }
    Json players = Json::object();
    for (const std::string& player : options.players) {
        players[player] = PlayerLevelJson(options, table, facts.number, player, scan, curve);
    }
    WarnOfLevel(scan);
    WarnOfBotStarts(options, scan);
    level["players"] = std::move(players);
    level["warnings"] = std::move(scan.warnings);
    return level;
}

// The whole report at a glance, per player.
Json FiguresJson(const ReportOptions& options, Curve& curve) {
    Json figures = Json::object();
    for (const std::string& player : options.players) {
        const Tally& tally = curve.overall[player];
        Json entry = tally.PlayerJson();
        entry.erase("deaths");
        entry["bot"] = tally.BotJson();
        entry.erase("finishTime");
        entry["bot"].erase("deaths");
        entry["margin"] = Stats(tally.Margins());
        // A median of the levels' medians, so each level with a margin weighs the same however
        // many races it had: 1, 2 and 9 give 2. Without any margin it is 0, while "margin" holds
        // nulls.
        entry["marginMedianOverLevels"] = Round(Median(curve.margins[player]));
        entry["winRateByLevel"] = curve.winRates[player];
        // A player with no level behind it still has a JSON null here; it is written as an empty
        // list.
        entry["finishTimeByLevel"] =
            curve.times[player].is_null() ? Json::array() : curve.times[player];
        figures[player] = std::move(entry);
    }
    return figures;
}

}  // namespace

// The seed depends only on these five values, not on the place in the plan or the number of runs,
// so runs 0 to 9 keep their seeds when runs 10 to 19 are added. Changing the order or the
// constants changes every race of every report.
uint32_t ReportBuilder::RaceSeed(uint32_t seed, int level, const std::string& botLevel,
                                 const std::string& player, int run) {
    uint32_t h = Mix(0x5eed5eedu, seed);
    h = Mix(h, static_cast<uint32_t>(level));
    h = MixText(h, botLevel);
    h = MixText(h, player);
    h = Mix(h, static_cast<uint32_t>(run));
    // Final shifts carry the high bits into the low ones, so that inputs differing little still
    // give seeds that differ throughout.
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}

// The Wilson score interval at 95 %. Unlike the plain p ± spread it keeps a width when the share
// is 0 or 1: 0 of 10 gives 0 to about 0.278, and 5 of 10 about 0.237 to 0.763.
ReportBuilder::Interval ReportBuilder::Wilson(int part, int whole) {
    if (whole <= 0) return {};
    constexpr double z = 1.959964;
    const double n = whole;
    const double p = static_cast<double>(part) / n;
    const double spread = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    const double centre = p + z * z / (2 * n);
    const double scale = 1 + z * z / n;
    // The clamps catch rounding errors that would put a bound just outside 0 to 1.
    return {std::max(0.0, (centre - spread) / scale), std::min(1.0, (centre + spread) / scale)};
}

// The limit never falls below the runs asked for, even when those exceed kPrecisionRuns.
int ReportBuilder::MostRuns(const ReportOptions& options) {
    return options.precision > 0 ? std::max(options.runs, kPrecisionRuns) : options.runs;
}

std::vector<RaceTask> ReportBuilder::PlanMore(const ReportOptions& options,
                                              const std::vector<RaceTask>& tasks,
                                              const std::vector<RaceResult>& results) {
    std::vector<RaceTask> more;
    if (options.precision <= 0) return more;
    const RunGroups groups = GroupRuns(tasks, results);
    const double allowed = options.precision / 100.0;
    const int most = MostRuns(options);
    for (int level : groups.levelOrder) {
        for (const std::string& botLevel : options.botLevels) {
            const auto found = groups.groups.find({level, botLevel});
            const RunGroup empty;
            const RunGroup& group = found == groups.groups.end() ? empty : found->second;
            // The widest player decides for the whole group. At a share of one half, a limit of 5
            // points takes 381 races per player and bot start.
            if (group.runs >= most || WidestOfPlayers(options, group) <= allowed) continue;
            // Doubles the runs up to the limit: 10 become 20, then 40. A pair that was never
            // planned has 0 runs and so stays at 0.
            const int next = std::min(most, group.runs * 2);
            // Every player gets the new runs, even one already precise enough, so all of them keep
            // the same number of runs against a bot start.
            for (const std::string& player : options.players) {
                for (int run = group.runs; run < next; ++run) {
                    more.push_back(MakeTask(options.seed, level, botLevel, player, run));
                }
            }
        }
    }
    return more;
}

std::size_t ReportBuilder::WarningCount(const Json& report) {
    // Races that did not run count as one warning, however many they are; the key is absent when
    // all ran.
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
                    // Facts number the levels from 1 and tasks from 0; SortRaces adds the 1 back.
                    tasks.push_back(
                        MakeTask(options.seed, level.number - 1, botLevel, player, run));
                }
            }
        }
    }
    // The population races after the rest, so a report without one plans as it always did.
    const std::vector<RaceTask> population = PopulationReport::PlanRaces(options, levels);
    tasks.insert(tasks.end(), population.begin(), population.end());
    return tasks;
}

Json ReportBuilder::Build(const ReportOptions& options, const std::string& scene,
                          const std::vector<LevelFacts>& levels, const std::vector<RaceTask>& tasks,
                          const std::vector<RaceResult>& results) {
    Json report = SettingsJson(options, scene, tasks.size());
    const RaceTable table = SortRaces(tasks, results);
    // Only a report with races missing carries the count, so a whole report reads as before.
    if (table.notRun > 0) report["notRun"] = table.notRun;
    // Filled level by level in the loop below and read by FiguresJson, which therefore has to come
    // after it.
    Curve curve;
    Json levelList = Json::array();
    for (const LevelFacts& facts : levels) {
        levelList.push_back(LevelJson(options, facts, table, curve));
    }
    report["levels"] = std::move(levelList);
    report["figures"] = FiguresJson(options, curve);
    report["errors"] = table.errors;
    // Comes last, so it is handed a report that already holds its levels, figures and errors.
    PopulationReport::Add(options, levels, tasks, results, report);
    return report;
}

}  // namespace sizeway
