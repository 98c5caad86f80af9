/*
 * Turns the words after `tune` into a TuneOptions in one pass from left to right, and stops at the
 * first fault. A single index walks the arguments: the loop moves it from option to option, and an
 * option that takes a value moves it once more, so a value is not read again as an option. Repeats
 * are refused before an option is acted on. Fields whose option is absent keep the values they
 * came in with.
 */
#include "app/report/TuneOptions.h"

#include <algorithm>

#include "app/report/Population.h"
#include "app/report/ReportOptions.h"
#include "app/run/WholeNumber.h"

namespace sizeway {

namespace {

// The most races per member and setting (--runs).
constexpr int kMaxTuneRuns = 100;

class TuneReader {
  public:
    TuneReader(const std::vector<std::string>& args, TuneOptions& options, std::string& error)
        : args_(args), options_(options), error_(error) {}

    // Asking for help does not end the pass, so `--help --runs 0` fails on the runs instead of
    // succeeding with help set.
    bool ReadAll() {
        for (i_ = 0; i_ < args_.size(); ++i_) {
            option_ = args_[i_];
            if (!Once() || !ReadOne()) return false;
        }
        return true;
    }

  private:
    bool Fail(const std::string& error) {
        error_ = "tune " + error;
        return false;
    }

    // Records -h as --help, so `-h --help` counts as a repeat. A word without two leading dashes
    // passes here unrecorded and is left for ReadOne to refuse as unknown.
    bool Once() {
        const std::string name = option_ == "-h" ? "--help" : option_;
        if (name.rfind("--", 0) != 0) return true;
        if (std::find(seen_.begin(), seen_.end(), name) != seen_.end()) {
            return Fail(name + " is given twice");
        }
        seen_.push_back(name);
        return true;
    }

    // Takes the next argument whatever it looks like: `--out --quiet` makes `--quiet` the
    // directory and leaves the progress lines on.
    bool Value(std::string& out) {
        if (i_ + 1 >= args_.size()) return Fail(option_ + " needs a value");
        out = args_[++i_];
        if (out.empty()) return Fail(option_ + " expects a value, got \"\"");
        return true;
    }

    // Both ends of the range are allowed: `--runs 100` passes, while `--runs 101` fails with "from
    // 1 to 100" and the text as it was typed.
    bool Count(int& out, int least, int most, const char* what) {
        std::string text;
        if (!Value(text)) return false;
        if (!ParseWholeNumber(text, out) || out < least || out > most) {
            return Fail(option_ + " expects " + what + " from " + std::to_string(least) + " to " +
                        std::to_string(most) + ", got \"" + text + "\"");
        }
        return true;
    }

    static bool Flag(bool& flag, bool value) {
        flag = value;
        return true;
    }

    bool ReadOne() {
        std::string text;
        if (option_ == "--help" || option_ == "-h") return Flag(options_.help, true);
        if (option_ == "--scene") return Value(options_.scene);
        if (option_ == "--content") return Value(options_.content);
        if (option_ == "--gentle") return Value(options_.gentle);
        if (option_ == "--out") return Value(options_.out);
        if (option_ == "--population") {
            return Count(options_.population, 1, Population::kMaxMembers, "a number of members");
        }
        if (option_ == "--runs") return Count(options_.runs, 1, kMaxTuneRuns, "a number of races");
        // The 0 that stands for one job per core is below the least allowed here, so it is reached
        // only by leaving the option out.
        if (option_ == "--jobs") return Count(options_.jobs, 1, kMaxJobs, "a number of jobs");
        if (option_ == "--quiet") return Flag(options_.progress, false);
        if (option_ == "--seed") {
            if (!Value(text)) return false;
            if (ParseWholeNumber(text, options_.seed)) return true;
            return Fail("--seed expects a whole number, got \"" + text + "\"");
        }
        if (option_ == "--levels") {
            if (!Value(text)) return false;
            if (ParseLevelRange(text, options_.firstLevel, options_.lastLevel)) return true;
            return Fail("--levels expects N or FIRST-LAST (from 1), got \"" + text + "\"");
        }
        // Set directly because Fail puts a space, not a colon, after `tune`.
        error_ = "tune: unknown option \"" + option_ + "\"";
        return false;
    }

    const std::vector<std::string>& args_;
    TuneOptions& options_;
    std::string& error_;
    std::size_t i_ = 0;
    std::string option_;
    std::vector<std::string> seen_;
};

}  // namespace

// Options read before a fault stay written in `options`, so after false it holds a mix of new
// values and old ones.
bool ParseTuneCommandLine(const std::vector<std::string>& args, TuneOptions& options,
                          std::string& error) {
    return TuneReader(args, options, error).ReadAll();
}

// Defaults and limits are typed into this text by hand, so a change to TuneOptions or kMaxTuneRuns
// has to be repeated here.
std::string TuneUsage() {
    return "usage: sizeway tune [options]   make the levels below the difficulty curve easier\n"
           "                                with the bot's gentle sections; write a patch of\n"
           "                                the level table and a before and after report\n"
           "  --scene FILE        scene description (default: assets/scene.json)\n"
           "  --content FILE      the content tables patched (default tools/scene/content.py)\n"
           "  --gentle NAME       the section that makes a level easier (default Gentle Start)\n"
           "  --population N      members of the population raced, at most 100 (default 16)\n"
           "  --runs N            races per member and setting, at most 100 (default 4)\n"
           "  --seed N            seed of the population and the races (default 1)\n"
           "  --jobs N            races run at once, at most 256 (default: one per core)\n"
           "  --levels N|A-B      only these level numbers (default: all)\n"
           "  --out DIR           where tune.json, tune.md and content.patch go (default tune)\n"
           "  --quiet             no line per level\n"
           "  --help              show this text\n";
}

}  // namespace sizeway
