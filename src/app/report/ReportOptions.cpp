/*
 * Turns the arguments after "report" into a filled ReportOptions, or into one message that says
 * why they are refused. A single reader walks the arguments once, with each option taking its
 * value from the argument after it, and the walk stops at the first fault. Rules between options
 * are checked after the last argument, so the order in which options are given does not change
 * them. Values are checked here as far as the text allows; whether the levels exist or a player
 * can be made is found out later by the command, once this has succeeded.
 */
#include "app/report/ReportOptions.h"

#include <algorithm>
#include <sstream>

#include "app/players/PlayerFactory.h"
#include "app/report/Population.h"
#include "app/run/WholeNumber.h"

namespace sizeway {

namespace {

// Empty items are dropped, so "perfect++idle" gives two items and "+" gives none. Callers
// therefore have to refuse an empty list themselves.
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

// "K/N" with 1 <= K <= N <= kMaxShards.
bool ParseShard(const std::string& text, ReportOptions& options) {
    // The test for a missing slash comes first in the condition below, so substr never gets npos
    // as its position. "2/4" splits into "2" and "4".
    const std::size_t slash = text.find('/');
    int shard = 0, shards = 0;
    if (slash == std::string::npos || !ParseWholeNumber(text.substr(0, slash), shard) ||
        !ParseWholeNumber(text.substr(slash + 1), shards)) {
        return false;
    }
    // The options are written only after this check, so a refused value leaves them as they were.
    // An accepted count is at least 1, which lets a count of 0 mean that the run is not a slice.
    if (shard < 1 || shard > shards || shards > kMaxShards) return false;
    options.shard = shard;
    options.shards = shards;
    return true;
}

// The first item of `items` named twice, or nullptr.
const std::string* Repeated(const std::vector<std::string>& items) {
    // Each item is looked for only among those before it, and find returns `it` itself when there
    // is none. In Easy+Hard+Easy the third item is found at the first place, so the third is
    // returned. The pointer points into `items` and holds only while that list is unchanged.
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (std::find(items.begin(), it, *it) != it) return &*it;
    }
    return nullptr;
}

// Reads one option after another, each from its place in the arguments; keeps the first fault.
class OptionReader {
  public:
    // Keeps references to all three arguments, so they must outlive the reader.
    OptionReader(const std::vector<std::string>& args, ReportOptions& options, std::string& error)
        : args_(args), options_(options), error_(error) {}

    // The index is a member because Value moves it past an option's value, which this loop must
    // not read as an option. Options read before a fault stay written, so the caller should not
    // use them after false.
    bool ReadAll() {
        for (i_ = 0; i_ < args_.size(); ++i_) {
            option_ = args_[i_];
            if (!Once() || !ReadOne()) return false;
        }
        return Combined();
    }

  private:
    // Returns false so that a check can store its message and end in one return statement.
    bool Fail(const std::string& error) {
        error_ = error;
        return false;
    }

    // Only --set adds up; any other option given twice would silently drop one of them.
    bool Once() {
        // "-h" is recorded as "--help", so giving both counts as a repeat. Arguments without a
        // leading "--" pass through here and are left for ReadOne to refuse.
        const std::string name = option_ == "-h" ? "--help" : option_;
        if (name == "--set" || name.rfind("--", 0) != 0) return true;
        if (std::find(seen_.begin(), seen_.end(), name) != seen_.end()) {
            return Fail("report " + name + " is given twice");
        }
        seen_.push_back(name);
        return true;
    }

    // Takes the next argument whatever it looks like: in "--out --quiet" the directory is
    // "--quiet" and the progress line stays on.
    bool Value(std::string& out) {
        if (i_ + 1 >= args_.size()) return Fail("report " + option_ + " needs a value");
        out = args_[++i_];
        return true;
    }

    // A value that must not be empty, such as a file or a directory.
    bool Named(std::string& out, const char* what) {
        if (!Value(out)) return false;
        if (out.empty()) return Fail("report " + option_ + " expects " + what + ", got \"\"");
        return true;
    }

    // Reads a number from `least` to `most`, both included, straight into the option. The two
    // messages differ: "--runs 0" is told what is expected, while a number over the limit is told
    // the limit.
    bool Count(int& out, int least, int most, const char* what, const char* unit) {
        if (!Value(text_)) return false;
        if (!ParseWholeNumber(text_, out) || out < least) {
            return Fail("report " + option_ + " expects " + what + ", got \"" + text_ + "\"");
        }
        if (out > most) {
            return Fail("report " + option_ + " expects at most " + std::to_string(most) + " " +
                        unit + ", got \"" + text_ + "\"");
        }
        return true;
    }

    bool ReadOne() {
        const std::string& arg = option_;
        if (arg == "--help" || arg == "-h") return Flag(options_.help, true);
        if (arg == "--scene") return Named(options_.scene, "a file");
        if (arg == "--set") return Override();
        if (arg == "--runs") {
            return Count(options_.runs, 1, kMaxRuns, "a whole number of races (at least 1)",
                         "races");
        }
        if (arg == "--jobs") {
            return Count(options_.jobs, 1, kMaxJobs, "a whole number of jobs (at least 1)", "jobs");
        }
        if (arg == "--seed") return Seed();
        if (arg == "--out") return Named(options_.out, "a directory");
        if (arg == "--players") return Players();
        if (arg == "--bot-levels") return BotLevels();
        if (arg == "--levels") return Levels();
        if (arg == "--precision") {
            return Count(options_.precision, 1, kMaxPrecision,
                         "a whole number of percentage points (at least 1)", "points");
        }
        if (arg == "--fail-on-warning") return Flag(options_.failOnWarning, true);
        if (arg == "--shard") return Shard();
        if (arg == "--replays") return Named(options_.replays, "a directory");
        // The option stored is whether progress is shown, so being quiet clears it.
        if (arg == "--quiet") return Flag(options_.progress, false);
        if (arg == "--population") {
            return Count(options_.population, 1, Population::kMaxMembers,
                         "a whole number of members (at least 1)", "members");
        }
        return Fail("report: unknown option \"" + arg + "\"");
    }

    static bool Flag(bool& flag, bool value) {
        flag = value;
        return true;
    }

    // The assignment is kept as text, in the order given; it is applied only when a scene is
    // loaded, and a bad one is refused there.
    bool Override() {
        if (!Value(text_)) return false;
        options_.overrides.push_back(text_);
        return true;
    }

    bool Seed() {
        if (!Value(text_)) return false;
        if (!ParseWholeNumber(text_, options_.seed)) {
            return Fail("report --seed expects a whole number, got \"" + text_ + "\"");
        }
        return true;
    }

    // The list given replaces the default players rather than adding to them. Repeats are found by
    // spelling, so "novice" and a novice with its own options are two players.
    bool Players() {
        if (!Value(text_)) return false;
        options_.players = SplitList(text_);
        if (options_.players.empty()) {
            return Fail("report --players expects players joined by '+', got \"" + text_ + "\"");
        }
        if (const std::string* twice = Repeated(options_.players)) {
            return Fail("report --players names \"" + *twice + "\" twice");
        }
        for (const std::string& player : options_.players) {
            // Names starting with "script:" are refused here even if the player factory knows
            // them. Passing this check is not the last word: the command still makes each player
            // once before racing and stops if that fails.
            if (!IsAutomaticPlayerName(player) || player.rfind("script:", 0) == 0) {
                return Fail(
                    "report --players expects idle, perfect, novice[:NAME=VALUE,...] or random, "
                    "got \"" +
                    player + "\"");
            }
        }
        return true;
    }

    bool BotLevels() {
        if (!Value(text_)) return false;
        options_.botLevels = SplitList(text_);
        for (const std::string& level : options_.botLevels) {
            if (level != "Easy" && level != "Normal" && level != "Hard" && level != "Random") {
                return Fail(
                    "report --bot-levels expects Random, Easy, Normal or Hard joined by '+', "
                    "got \"" +
                    text_ + "\"");
            }
        }
        // An empty list passes the loop above without a single check, so it has to be caught here.
        if (options_.botLevels.empty()) {
            return Fail("report --bot-levels expects at least one level, got \"" + text_ + "\"");
        }
        // A level named twice would race and count each of its races twice.
        if (const std::string* twice = Repeated(options_.botLevels)) {
            return Fail("report --bot-levels names \"" + *twice + "\" twice");
        }
        return true;
    }

    // The upper end cannot be checked yet because the scene is not loaded; LookAtScene compares it
    // with the number of levels. A last level of 0 is never produced here, which leaves it free to
    // mean every level.
    bool Levels() {
        if (!Value(text_)) return false;
        if (!ParseLevelRange(text_, options_.firstLevel, options_.lastLevel)) {
            return Fail("report --levels expects N or FIRST-LAST (from 1), got \"" + text_ + "\"");
        }
        return true;
    }

    bool Shard() {
        if (!Value(text_)) return false;
        if (!ParseShard(text_, options_)) {
            return Fail("report --shard expects K/N with 1 <= K <= N <= " +
                        std::to_string(kMaxShards) + ", got \"" + text_ + "\"");
        }
        return true;
    }

    // The options that cannot go together.
    bool Combined() {
        // A round of --precision needs every race of the rounds before it, which no slice has;
        // the warnings of a slice are the merged report's.
        if (options_.shards > 0 && options_.precision > 0) {
            return Fail(
                "report --shard cannot be used with --precision: each round needs all the races "
                "before it");
        }
        // People's races are added to the finished report, and a slice writes a part instead of
        // one.
        if (options_.shards > 0 && !options_.replays.empty()) {
            return Fail("report --replays belongs to a whole report, not to --shard");
        }
        if (options_.shards > 0 && options_.failOnWarning) {
            return Fail(
                "report --fail-on-warning belongs to the merge of the parts, not to --shard");
        }
        return true;
    }

    const std::vector<std::string>& args_;
    ReportOptions& options_;
    std::string& error_;
    // Place of the option being read, or of its value once Value has taken it.
    std::size_t i_ = 0;
    /// The option being read (its value may follow it).
    std::string option_;
    // The latest value as it was typed, kept so that messages can quote it.
    std::string text_;
    // Options given so far, for Once; --set is never entered.
    std::vector<std::string> seen_;
};

}  // namespace

// A single number is a range of one level: "3" gives 3 to 3, and "2-5" gives 2 to 5. "0" and "5-2"
// are refused, and `first` and `last` are set only on success.
bool ParseLevelRange(const std::string& text, int& first, int& last) {
    const std::size_t dash = text.find('-');
    int low = 0, high = 0;
    if (dash == std::string::npos) {
        if (!ParseWholeNumber(text, low)) return false;
        high = low;
    } else if (!ParseWholeNumber(text.substr(0, dash), low) ||
               !ParseWholeNumber(text.substr(dash + 1), high)) {
        return false;
    }
    if (low < 1 || high < low) return false;
    first = low;
    last = high;
    return true;
}

// Fields whose options are not given keep the values `options` came with. --help does not cut the
// reading short, so a fault elsewhere on the line is reported instead of the usage text.
bool ParseReportCommandLine(const std::vector<std::string>& args, ReportOptions& options,
                            std::string& error) {
    return OptionReader(args, options, error).ReadAll();
}

// The limits and defaults are written out in the text, not taken from the constants, so a change
// to one such as ReportBuilder::kPrecisionRuns (400) must be made here too.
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
           "  --population N      also race N novices of spread skill, at most 100, for\n"
           "                      their pass rates and the share still playing per level\n"
           "  --quiet             no progress line\n"
           "  --help              show this text\n";
}

}  // namespace sizeway
