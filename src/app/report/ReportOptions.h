#pragma once

// The options of `sizeway report` (written up in docs/level-report.md).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sizeway {

/// The most races per level, bot start and player (--runs).
constexpr int kMaxRuns = 1000;
/// The most races run at once (--jobs): each is a process of its own.
constexpr int kMaxJobs = 256;
/// The most races one report plans over all its levels, bot starts, players and runs: each
/// keeps its task and result in memory until the report is written.
constexpr std::size_t kMaxRaces = 100000;
/// The widest half-interval --precision accepts, in percentage points.
constexpr int kMaxPrecision = 50;
/// The most slices --shard cuts a report into.
constexpr int kMaxShards = 10000;

struct ReportOptions {
    bool help = false;
    /// Scene description to simulate; empty: the default scene.
    std::string scene;
    /// Designer overrides "NAME.FIELD=VALUE", applied to every race's scene in order.
    std::vector<std::string> overrides;
    /// Races per level, per starting difficulty of the bot and per player.
    int runs = 20;
    /// The seed every race's own seed is derived from.
    uint32_t seed = 1;
    /// Races run at once; 0: one per core.
    int jobs = 0;
    /// Where report.json, report.md and report.html go.
    std::string out = "report";
    /// The automatic players raced, in the report's order.
    std::vector<std::string> players = {"perfect", "novice", "idle"};
    /// The starting difficulties of the bot, by name.
    std::vector<std::string> botLevels = {"Easy", "Normal", "Hard"};
    /// First and last level number simulated (1-based); 0 as the last: to the end of the list.
    int firstLevel = 1;
    int lastLevel = 0;
    /// Whether the progress line is written.
    bool progress = true;
    /// With --precision: the widest half-interval allowed, in percentage points; 0: a fixed
    /// number of runs.
    int precision = 0;
    /// Whether warnings make the command fail (status 1) once the report is written.
    bool failOnWarning = false;
    /// With --shard K/N: this run races the K-th (1-based) of N slices of the plan and writes
    /// a part for `sizeway report merge`; 0 of 0: the whole report.
    int shard = 0;
    int shards = 0;
    /// With --replays: a folder of replays (or a replay, or an exported archive) whose people's
    /// races the report shows beside the players'; empty: none.
    std::string replays;
    /// With --population N: N novices of spread skill (Population.h) race every level and bot
    /// start --runs times each, for the population's pass rates and funnel; 0: none.
    int population = 0;
};

/// Reads "N" or "FIRST-LAST" (whole numbers from 1, FIRST <= LAST) into `first` and `last`;
/// false, leaving them alone, for anything else.
bool ParseLevelRange(const std::string& text, int& first, int& last);

/// Reads the arguments after "report" into `options`; false with `error` set on a fault.
bool ParseReportCommandLine(const std::vector<std::string>& args, ReportOptions& options,
                            std::string& error);

/// The usage text of the report command.
std::string ReportUsage();

}  // namespace sizeway
