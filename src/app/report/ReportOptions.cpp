#include "app/report/ReportOptions.h"

#include <algorithm>
#include <sstream>

#include "app/WholeNumber.h"
#include "app/players/PlayerFactory.h"

namespace sizeway {

namespace {

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    // Items are joined by '+': a novice's own options already use commas.
    std::istringstream in(text);
    while (std::getline(in, item, '+')) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

bool ParseLevels(const std::string& text, ReportOptions& options) {
    const std::size_t dash = text.find('-');
    int first = 0, last = 0;
    if (dash == std::string::npos) {
        if (!ParseWholeNumber(text, first)) return false;
        last = first;
    } else if (!ParseWholeNumber(text.substr(0, dash), first) ||
               !ParseWholeNumber(text.substr(dash + 1), last)) {
        return false;
    }
    if (first < 1 || last < first) return false;
    options.firstLevel = first;
    options.lastLevel = last;
    return true;
}

// "K/N" with 1 <= K <= N <= kMaxShards.
bool ParseShard(const std::string& text, ReportOptions& options) {
    const std::size_t slash = text.find('/');
    int shard = 0, shards = 0;
    if (slash == std::string::npos || !ParseWholeNumber(text.substr(0, slash), shard) ||
        !ParseWholeNumber(text.substr(slash + 1), shards)) {
        return false;
    }
    if (shard < 1 || shard > shards || shards > kMaxShards) return false;
    options.shard = shard;
    options.shards = shards;
    return true;
}

// The first item of `items` named twice, or nullptr.
const std::string* Repeated(const std::vector<std::string>& items) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (std::find(items.begin(), it, *it) != it) return &*it;
    }
    return nullptr;
}

}  // namespace

bool ParseReportCommandLine(const std::vector<std::string>& args, ReportOptions& options,
                            std::string& error) {
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string text;
        // Only --set adds up; any other option given twice would silently drop one of them.
        const std::string name = arg == "-h" ? "--help" : arg;
        if (name != "--set" && name.rfind("--", 0) == 0) {
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
                error = "report " + name + " is given twice";
                return false;
            }
            seen.push_back(name);
        }
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "report " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto count = [&](int& out, int least, int most, const char* what, const char* unit) {
            if (!value(text)) return false;
            if (!ParseWholeNumber(text, out) || out < least) {
                error = "report " + arg + " expects " + what + ", got \"" + text + "\"";
                return false;
            }
            if (out > most) {
                error = "report " + arg + " expects at most " + std::to_string(most) + " " + unit +
                        ", got \"" + text + "\"";
                return false;
            }
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--scene") {
            if (!value(options.scene)) return false;
            if (options.scene.empty()) {
                error = "report --scene expects a file, got \"\"";
                return false;
            }
        } else if (arg == "--set") {
            if (!value(text)) return false;
            options.overrides.push_back(text);
        } else if (arg == "--runs") {
            if (!count(options.runs, 1, kMaxRuns, "a whole number of races (at least 1)",
                       "races")) {
                return false;
            }
        } else if (arg == "--jobs") {
            if (!count(options.jobs, 1, kMaxJobs, "a whole number of jobs (at least 1)", "jobs")) {
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(text)) return false;
            if (!ParseWholeNumber(text, options.seed)) {
                error = "report --seed expects a whole number, got \"" + text + "\"";
                return false;
            }
        } else if (arg == "--out") {
            if (!value(options.out)) return false;
            if (options.out.empty()) {
                error = "report --out expects a directory, got \"\"";
                return false;
            }
        } else if (arg == "--players") {
            if (!value(text)) return false;
            options.players = SplitList(text);
            if (options.players.empty()) {
                error = "report --players expects players joined by '+', got \"" + text + "\"";
                return false;
            }
            if (const std::string* twice = Repeated(options.players)) {
                error = "report --players names \"" + *twice + "\" twice";
                return false;
            }
            for (const std::string& player : options.players) {
                if (!IsAutomaticPlayerName(player) || player.rfind("script:", 0) == 0) {
                    error =
                        "report --players expects idle, perfect, novice[:NAME=VALUE,...] "
                        "or random, got \"" +
                        player + "\"";
                    return false;
                }
            }
        } else if (arg == "--bot-levels") {
            if (!value(text)) return false;
            options.botLevels = SplitList(text);
            for (const std::string& level : options.botLevels) {
                if (level != "Easy" && level != "Normal" && level != "Hard" && level != "Random") {
                    error =
                        "report --bot-levels expects Random, Easy, Normal or Hard joined by "
                        "'+', got \"" +
                        text + "\"";
                    return false;
                }
            }
            if (options.botLevels.empty()) {
                error = "report --bot-levels expects at least one level, got \"" + text + "\"";
                return false;
            }
            // A level named twice would race and count each of its races twice.
            if (const std::string* twice = Repeated(options.botLevels)) {
                error = "report --bot-levels names \"" + *twice + "\" twice";
                return false;
            }
        } else if (arg == "--levels") {
            if (!value(text)) return false;
            if (!ParseLevels(text, options)) {
                error = "report --levels expects N or FIRST-LAST (from 1), got \"" + text + "\"";
                return false;
            }
        } else if (arg == "--precision") {
            if (!count(options.precision, 1, kMaxPrecision,
                       "a whole number of percentage points (at least 1)", "points")) {
                return false;
            }
        } else if (arg == "--fail-on-warning") {
            options.failOnWarning = true;
        } else if (arg == "--shard") {
            if (!value(text)) return false;
            if (!ParseShard(text, options)) {
                error =
                    "report --shard expects K/N with 1 <= K <= N <= " + std::to_string(kMaxShards) +
                    ", got \"" + text + "\"";
                return false;
            }
        } else if (arg == "--replays") {
            if (!value(options.replays)) return false;
            if (options.replays.empty()) {
                error = "report --replays expects a directory, got \"\"";
                return false;
            }
        } else if (arg == "--quiet") {
            options.progress = false;
        } else {
            error = "report: unknown option \"" + arg + "\"";
            return false;
        }
    }
    // A round of --precision needs every race of the rounds before it, which no slice has; the
    // warnings of a slice are the merged report's.
    if (options.shards > 0 && options.precision > 0) {
        error =
            "report --shard cannot be used with --precision: each round needs all the races "
            "before it";
        return false;
    }
    if (options.shards > 0 && !options.replays.empty()) {
        error = "report --replays belongs to a whole report, not to --shard";
        return false;
    }
    if (options.shards > 0 && options.failOnWarning) {
        error = "report --fail-on-warning belongs to the merge of the parts, not to --shard";
        return false;
    }
    return true;
}

std::string ReportUsage() {
    return "usage: sizeway report [options]   simulate every level headless, write a report\n"
           "       sizeway report merge PART... [--out DIR] [--fail-on-warning]\n"
           "                                  join the parts of --shard runs into one report\n"
           "  --scene FILE        scene description (default: assets/scene.json)\n"
           "  --set NAME.FIELD=VALUE\n"
           "                      override a field in every race's scene; may be repeated\n"
           "  --runs N            races per level, bot difficulty and player, at most 1000\n"
           "                      (default 20)\n"
           "  --seed N            seed the races' own seeds come from (default 1)\n"
           "  --jobs N            races run at once, at most 256 (default: one per core)\n"
           "  --out DIR           where report.json, report.md and report.html go\n"
           "                      (default: report)\n"
           "  --players A+B+...   the automatic players (default perfect+novice+idle)\n"
           "  --bot-levels A+B    the bot's starting difficulties (default Easy+Normal+Hard)\n"
           "  --levels N|A-B      only these level numbers (default: all)\n"
           "  --precision P       race each level and bot start until every share's 95 %\n"
           "                      interval is within +-P points (at most 400 runs)\n"
           "  --fail-on-warning   status 1 when the report has warnings\n"
           "  --shard K/N         race the K-th of N slices, write a part to --out\n"
           "  --replays DIR       people's races from the replays in DIR (or an exported\n"
           "                      file) beside the players'\n"
           "  --quiet             no progress line\n"
           "  --help              show this text\n";
}

}  // namespace sizeway
