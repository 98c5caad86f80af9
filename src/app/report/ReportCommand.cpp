#include "app/report/ReportCommand.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "app/players/GameView.h"
#include "app/players/PlayerFactory.h"
#include "app/report/LevelFacts.h"
#include "app/report/RacePool.h"
#include "app/report/RaceSimulator.h"
#include "app/report/ReplayFigures.h"
#include "app/report/ReportBuilder.h"
#include "app/report/ReportOptions.h"
#include "app/report/ReportPart.h"
#include "app/report/ReportWriter.h"
#include "app/run/SceneStart.h"
#include "core/io/Storage.h"
#include "core/load/SceneLoader.h"
#include "core/load/ScenePlaces.h"
#include "core/object/Scene.h"
#include "game/ContentCheck.h"
#include "game/GameRegistry.h"
#include "runners/BotPlayer.h"

namespace sizeway {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds to whole seconds before splitting, so 59.6 gives "1:00" and not "0:60". Minutes do not
// roll over into hours: 3725 gives "62:05". Expects a time that is not negative.
std::string Duration(double seconds) {
    const long whole = static_cast<long>(seconds + 0.5);
    return std::to_string(whole / 60) + ":" + (whole % 60 < 10 ? "0" : "") +
           std::to_string(whole % 60);
}

// Loads the scene once, as every race will, to refuse a faulty one before racing; reads the
// levels to report on.
bool LookAtScene(const std::string& text, const std::string& path, const ReportOptions& options,
                 std::vector<LevelFacts>& levels, std::ostream& err) {
    SceneLoader loader(AllTypes());
    Scene scene;
    ScenePlaces places;
    std::vector<std::string> errors;
    // The load also fills `places`, which the content check below needs.
    if (!loader.LoadText(scene, text, path, errors, LoadMode::Check, &places)) {
        for (const std::string& error : errors) err << error << "\n";
        return false;
    }
    // Overrides go in before the content check and before the levels are read, so findings and
    // level facts describe the scene that is raced. The first one that fails ends the check.
    for (const std::string& assignment : options.overrides) {
        std::string error;
        if (!loader.ApplyOverride(scene, assignment, error)) {
            err << error << "\n";
            return false;
        }
    }
    // Every finding is printed, but only those that HasErrors counts stop the report.
    const std::vector<ContentFinding> findings = CheckContent(scene, places);
    for (const ContentFinding& finding : findings) err << finding.message << "\n";
    if (HasErrors(findings)) return false;
    if (!FindFirstInScene<BotPlayer>(scene.Roots())) {
        err << path << ": the scene has no BotPlayer to race against\n";
        return false;
    }
    std::vector<LevelFacts> all = ReadLevelFacts(scene);
    if (all.empty()) {
        err << path << ": the scene has no LevelMaster with levels to report on\n";
        return false;
    }
    // A last level of 0 means the end of the list, whose size is known only now that the scene is
    // loaded.
    const int last = options.lastLevel == 0 ? static_cast<int>(all.size()) : options.lastLevel;
    if (last > static_cast<int>(all.size())) {
        err << "sizeway report: --levels " << options.firstLevel << "-" << last
            << ": the scene has " << all.size() << " levels\n";
        return false;
    }
    // Level numbers are 1-based and inclusive: 2-4 copies the entries at 1, 2 and 3. The range is
    // valid because ParseLevels ensures 1 <= first <= last and the check above bounds the last.
    levels.assign(all.begin() + (options.firstLevel - 1), all.begin() + last);
    return true;
}

const char* const kOutputs[] = {"report.json", "report.md", "report.html"};

// Where an output waits, whole, until all three are ready to replace the old ones.
std::filesystem::path Staged(const std::filesystem::path& dir, const char* name) {
    return dir / (std::string(name) + ".new");
}

void RemoveStaged(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const char* name : kOutputs) std::filesystem::remove(Staged(dir, name), ec);
}

// Makes the output directory and tries a write in it, so a bad --out is refused before
// anything is raced rather than after.
bool PrepareOut(const std::filesystem::path& dir, const std::vector<std::string>& names,
                std::ostream& err) {
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        err << "sizeway report: --out " << dir.string() << ": not a directory\n";
        return false;
    }
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        err << "sizeway report: --out " << dir.string() << ": " << ec.message() << "\n";
        return false;
    }
    for (const std::string& name : names) {
        const std::filesystem::file_status status = std::filesystem::symlink_status(dir / name, ec);
        if (std::filesystem::is_directory(status)) {
            err << "sizeway report: --out " << dir.string() << ": " << name << " is a directory\n";
            return false;
        }
    }
    std::string error;
    const bool writable = WriteFileAtomic(Staged(dir, kOutputs[0]), "", &error);
    RemoveStaged(dir);
    if (!writable) {
        err << "sizeway report: --out " << dir.string() << ": " << error << "\n";
        return false;
    }
    return true;
}

// Writes the three outputs so that they replace the old three together or not at all: each
// is written whole beside its place first, and only when all three are there are they renamed
// into place. On a failure the staged files go and the old outputs stay as they were.
bool WriteReport(const std::filesystem::path& dir, const nlohmann::ordered_json& report,
                 std::ostream& err) {
    const std::string texts[] = {report.dump(1) + "\n", ReportWriter::Markdown(report),
                                 ReportWriter::Html(report)};
    for (std::size_t i = 0; i < std::size(kOutputs); ++i) {
        std::string error;
        if (!WriteFileAtomic(Staged(dir, kOutputs[i]), texts[i], &error)) {
            RemoveStaged(dir);
            err << "sizeway report: " << error << "; the old report is kept\n";
            return false;
        }
    }
    std::string replaced;
    for (const char* name : kOutputs) {
        std::error_code ec;
        std::filesystem::rename(Staged(dir, name), dir / name, ec);
        if (ec) {
            RemoveStaged(dir);
            err << "sizeway report: " << (dir / name).string() << ": " << ec.message() << "; "
                << (replaced.empty() ? "the old report is kept" : "only" + replaced + " replaced")
                << "\n";
            return false;
        }
        replaced += std::string(" ") + name;
    }
    return true;
}

const std::vector<std::string> kOutputNames(std::begin(kOutputs), std::end(kOutputs));

// Writes the report built from the races and says so; with --fail-on-warning, a report with
// warnings fails once it is written.
int FinishReport(const std::filesystem::path& dir, const nlohmann::ordered_json& report,
                 bool failOnWarning, const std::string& said, std::ostream& out,
                 std::ostream& err) {
    if (!WriteReport(dir, report, err)) return 1;
    out << "wrote " << dir.string() << "/report.json, report.md and report.html: " << said << "\n";
    const std::size_t warnings = ReportBuilder::WarningCount(report);
    if (failOnWarning && warnings > 0) {
        err << "sizeway report: the report has " << warnings
            << " warnings, and --fail-on-warning makes them fail\n";
        return 1;
    }
    return 0;
}

// Reads the parts named by `files`: all of one report, each of its parts once.
bool ReadParts(const std::vector<std::string>& files, std::vector<ReportPart>& parts,
               std::ostream& err) {
    parts.assign(files.size(), ReportPart{});
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string error;
        const std::optional<std::string> text =
            ReadFileUpTo(files[i], std::size_t{256} << 20, "a report part", &error);
        if (!text || !ReportPart::Read(*text, parts[i], error)) {
            err << "sizeway report merge: " << (text ? files[i] + ": " : "") << error << "\n";
            return false;
        }
        if (parts[i].plan != parts[0].plan || parts[i].parts != parts[0].parts) {
            err << "sizeway report merge: " << files[i] << ": a part of another report than "
                << files[0] << " (its scene, settings or number of parts differ)\n";
            return false;
        }
    }
    std::vector<const std::string*> byNumber(static_cast<std::size_t>(parts[0].parts), nullptr);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string*& seen = byNumber[static_cast<std::size_t>(parts[i].part - 1)];
        if (seen) {
            err << "sizeway report merge: " << files[i] << ": part " << parts[i].part << " of "
                << parts[i].parts << " again (" << *seen << " is the same part)\n";
            return false;
        }
        seen = &files[i];
    }
    for (std::size_t k = 0; k < byNumber.size(); ++k) {
        if (byNumber[k]) continue;
        err << "sizeway report merge: part " << k + 1 << " of " << byNumber.size()
            << " is missing\n";
        return false;
    }
    return true;
}

// Puts the races of the parts at their places in the plan; every race must be in one part.
bool JoinResults(std::vector<ReportPart>& parts, const std::vector<std::string>& files,
                 std::vector<RaceResult>& results, std::ostream& err) {
    std::vector<bool> filled(results.size(), false);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (auto& [index, result] : parts[i].results) {
            if (index >= results.size() || filled[index]) {
                err << "sizeway report merge: " << files[i] << ": race " << index
                    << " is not a race of its plan or is there twice\n";
                return false;
            }
            filled[index] = true;
            results[index] = std::move(result);
        }
    }
    const auto missing = std::count(filled.begin(), filled.end(), false);
    if (missing == 0 && results.size() == parts[0].plan["races"].get<std::size_t>()) return true;
    err << "sizeway report merge: " << missing << " of " << results.size()
        << " races are in no part\n";
    return false;
}

// The arguments of `sizeway report merge`.
struct MergeArgs {
    std::vector<std::string> files;
    std::string dir = "report";
    bool failOnWarning = false;
};

bool ReadMergeArgs(const std::vector<std::string>& args, MergeArgs& merge, std::ostream& err) {
    bool outGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--out") {
            if (outGiven || i + 1 >= args.size() || args[i + 1].empty()) {
                err << "sizeway report merge --out "
                    << (outGiven ? "is given twice" : "expects a directory") << "\n";
                return false;
            }
            outGiven = true;
            merge.dir = args[++i];
        } else if (arg == "--fail-on-warning") {
            merge.failOnWarning = true;
        } else if (arg.rfind("--", 0) == 0) {
            err << "sizeway report merge: unknown option \"" << arg << "\"\n";
            return false;
        } else {
            merge.files.push_back(arg);
        }
    }
    if (merge.files.empty()) {
        err << "sizeway report merge expects the parts to join\n";
        return false;
    }
    return true;
}

// `sizeway report merge PART... [--out DIR] [--fail-on-warning]`: the parts of one report,
// each once, joined into the report one run would have written. Everything is checked before
// anything is written.
int Merge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    MergeArgs merge;
    std::vector<ReportPart> parts;
    if (!ReadMergeArgs(args, merge, err) || !ReadParts(merge.files, parts, err)) {
        return kExitDataFault;
    }
    ReportOptions options;
    std::string scene, error;
    std::vector<LevelFacts> levels;
    if (!ReportPart::ReadPlan(parts[0].plan, options, scene, levels, error)) {
        err << "sizeway report merge: " << merge.files[0] << ": " << error << "\n";
        return kExitDataFault;
    }
    const std::vector<RaceTask> tasks = ReportBuilder::PlanRaces(options, levels);
    std::vector<RaceResult> results(tasks.size());
    if (!JoinResults(parts, merge.files, results, err)) return kExitDataFault;
    if (!PrepareOut(merge.dir, kOutputNames, err)) return kExitDataFault;
    SetDurableWrites(false);
    const nlohmann::ordered_json report =
        ReportBuilder::Build(options, scene, levels, tasks, results);
    return FinishReport(
        merge.dir, report, merge.failOnWarning,
        std::to_string(tasks.size()) + " races from " + std::to_string(parts.size()) + " parts",
        out, err);
}

// Refuses a plan larger than a report races: every race keeps its task and result in memory.
bool PlanFits(const ReportOptions& options, std::size_t levels, std::ostream& err) {
    const int runs = ReportBuilder::MostRuns(options);
    const std::size_t players =
        options.players.size() + static_cast<std::size_t>(options.population);
    const std::size_t races =
        levels * options.botLevels.size() * players * static_cast<std::size_t>(runs);
    if (races <= kMaxRaces) return true;
    err << "sizeway report: " << levels << " levels, " << options.botLevels.size()
        << " bot starts, " << options.players.size() << " players"
        << (options.population > 0 ? ", " + std::to_string(options.population) + " members" : "")
        << " and " << runs << " runs"
        << (options.precision > 0 ? " (the most --precision races)" : "") << " make " << races
        << " races; a report races at most " << kMaxRaces << "\n";
    return false;
}

// The files a run writes in --out: a part for a slice, else the three outputs.
std::vector<std::string> Outputs(const ReportOptions& options) {
    if (options.shards == 0) return kOutputNames;
    return {ReportPart::FileName(options.shard, options.shards)};
}

// What a report races: the scene's text and path, its levels and the options.
struct Plan {
    ReportOptions options;
    std::string path, text;
    std::vector<LevelFacts> levels;
    /// With --replays: the people's races the replays hold, and what became of the files.
    ReplayFigures::People people;
};

// People's races are played before the players race, so a bad --replays stops at once.
bool GatherPeople(Plan& plan, std::ostream& err) {
    if (plan.options.replays.empty()) return true;
    std::string error;
    if (ReplayFigures::Gather(plan.options.replays, plan.path, plan.people, error)) return true;
    err << "sizeway report: --replays " << error << "\n";
    return false;
}

// Reads the options and the scene and checks everything a report needs before its first race;
// the exit status when the command ends here (help, or a fault already said on `err`).
std::optional<int> Prepare(const std::vector<std::string>& args, Plan& plan, std::ostream& out,
                           std::ostream& err) {
    ReportOptions& options = plan.options;
    std::string error;
    if (!ParseReportCommandLine(args, options, error)) {
        err << "sizeway " << error << "\n";
        return kExitDataFault;
    }
    if (options.help) {
        out << ReportUsage();
        return 0;
    }
    // A simulation: as with --no-sync, nothing it writes waits for the disk.
    SetDurableWrites(false);
    for (const std::string& player : options.players) {
        if (!MakeAutomaticPlayer(player, error)) {
            err << "sizeway report: " << error << "\n";
            return kExitDataFault;
        }
    }
    plan.path = options.scene.empty() ? DefaultScenePath() : options.scene;
    const std::optional<std::string> text = ReadSceneFile(plan.path, &error);
    if (!text) {
        err << "sizeway report: " << error << "\n";
        return kExitDataFault;
    }
    plan.text = *text;
    if (!LookAtScene(plan.text, plan.path, options, plan.levels, err) ||
        !PlanFits(options, plan.levels.size(), err) || !GatherPeople(plan, err) ||
        !PrepareOut(options.out, Outputs(options), err)) {
        return kExitDataFault;
    }
    return std::nullopt;
}

// The progress line on standard error: the races done, the time spent and the time left.
class ProgressLine {
  public:
    ProgressLine(bool shown, std::ostream& err) : shown_(shown), err_(err) {}

    void operator()(std::size_t done, std::size_t total) {
        if (!shown_) return;
        const Clock::time_point now = Clock::now();
        if (done < total && now - last_ < std::chrono::milliseconds(200)) return;
        last_ = now;
        const double spent = Spent();
        const double left = done ? spent * static_cast<double>(total - done) / done : 0;
        err_ << "\rraces " << done << " of " << total << ", " << Duration(spent) << " spent, "
             << Duration(left) << " left   " << std::flush;
        midLine_ = done < total;
        if (!midLine_) err_ << "\n";
    }

    /// Seconds since the races started.
    double Spent() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    /// Ends a progress line cut short, so that a message starts on a line of its own.
    void EndLine() const {
        if (midLine_) err_ << "\n";
    }

  private:
    bool shown_;
    std::ostream& err_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = start_;
    bool midLine_ = false;
};

// A slice races only its share of the plan; the rest is the other slices'. `places` gets the
// place in the plan of each race kept.
std::vector<RaceTask> SliceOf(const std::vector<RaceTask>& tasks, const ReportOptions& options,
                              std::vector<std::size_t>& places) {
    if (options.shards == 0) return tasks;
    std::vector<RaceTask> slice;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (!ReportPart::InSlice(i, options.shard, options.shards)) continue;
        places.push_back(i);
        slice.push_back(tasks[i]);
    }
    return slice;
}

// Runs the races, and with --precision the rounds of more runs for the levels and bot starts
// not yet precise (which `tasks` then gains).
RacePool::Races RaceAll(const RaceSimulator& simulator, const ReportOptions& options, int jobs,
                        std::vector<RaceTask>& tasks, ProgressLine& line) {
    const RacePool::Progress progress = [&line](std::size_t done, std::size_t total) {
        line(done, total);
    };
    RacePool::Races races = RacePool::Run(simulator, tasks, jobs, progress);
    for (std::vector<RaceTask> more;
         races.missing == 0 &&
         !(more = ReportBuilder::PlanMore(options, tasks, races.results)).empty();) {
        const RacePool::Races round = RacePool::Run(simulator, more, jobs, progress);
        tasks.insert(tasks.end(), more.begin(), more.end());
        races.results.insert(races.results.end(), round.results.begin(), round.results.end());
        races.rerun += round.rerun;
        races.missing += round.missing;
        if (races.stopped.empty()) races.stopped = round.stopped;
    }
    return races;
}

// Says how the workers fared; false when races are missing: figures without them would pass
// for a report of fewer, different races.
bool AllRan(const RacePool::Races& races, std::size_t planned, const ProgressLine& line,
            std::ostream& err) {
    if (races.missing > 0) {
        line.EndLine();
        err << "sizeway report: " << races.missing << " of " << planned
            << " races did not run: a worker stopped (" << races.stopped
            << ") and so did the one that ran its races again; the old report is kept\n";
        return false;
    }
    if (races.rerun > 0) {
        err << "sizeway report: a worker stopped (" << races.stopped << "); its " << races.rerun
            << " races were run again\n";
    }
    return true;
}

// Writes a slice's races as a part for `sizeway report merge`.
int WritePart(const Plan& plan, std::size_t planned, const std::vector<std::size_t>& places,
              const RacePool::Races& races, const std::string& said, std::ostream& out,
              std::ostream& err) {
    const ReportOptions& options = plan.options;
    ReportPart part;
    part.part = options.shard;
    part.parts = options.shards;
    part.plan = ReportPart::Plan(options, plan.path, plan.text, plan.levels, planned);
    for (std::size_t i = 0; i < places.size(); ++i) {
        part.results.emplace_back(places[i], races.results[i]);
    }
    const std::filesystem::path file =
        std::filesystem::path(options.out) / ReportPart::FileName(options.shard, options.shards);
    std::string error;
    if (!WriteFileAtomic(file, part.Text(), &error)) {
        err << "sizeway report: " << error << "\n";
        return 1;
    }
    out << "wrote " << file.string() << ": " << places.size() << " of " << planned << " " << said
        << "\n";
    return 0;
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "merge") return Merge(args, out, err);
    Plan plan;
    if (const std::optional<int> status = Prepare(args, plan, out, err)) return *status;
    const ReportOptions& options = plan.options;
    const std::vector<RaceTask> planned = ReportBuilder::PlanRaces(options, plan.levels);
    std::vector<std::size_t> places;
    std::vector<RaceTask> tasks = SliceOf(planned, options, places);
    const int jobs = options.jobs > 0 ? options.jobs : RacePool::Cores();
    const RaceSimulator simulator(plan.text, plan.path, options.overrides);
    ProgressLine line(options.progress, err);
    const RacePool::Races races = RaceAll(simulator, options, jobs, tasks, line);
    if (!AllRan(races, tasks.size(), line, err)) return 1;
    const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(jobs), tasks.size());
    const std::string overJobs =
        " over " + std::to_string(workers) + " jobs in " + Duration(line.Spent());
    if (options.shards > 0) {
        return WritePart(plan, planned.size(), places, races, "races" + overJobs, out, err);
    }
    nlohmann::ordered_json report =
        ReportBuilder::Build(options, plan.path, plan.levels, tasks, races.results);
    if (!options.replays.empty()) {
        report["replays"] = ReplayFigures::Build(options.replays, plan.people, plan.levels, report);
    }
    return FinishReport(options.out, report, options.failOnWarning,
                        std::to_string(tasks.size()) + " races" + overJobs, out, err);
}

}  // namespace sizeway
