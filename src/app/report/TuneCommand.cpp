/*
 * Searches each level of a scene for a place to add a gentle section, judged by simulated races,
 * then writes the findings as JSON and Markdown together with a patch for the content file.
 * Prepare fills one Tuning with checked input before any race, and the later steps read from it.
 * RunTuneCommand takes the levels in order, because the least pass rate asked of a level depends
 * on the rate kept for the one before. For each level, TuneLevel lists the candidate section lists
 * and LevelTuner::Search calls back into RaceSetting for their figures. The outcomes gather in one
 * vector, from which WriteOutputs derives all three files.
 */
#include "app/report/TuneCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/report/ContentPatch.h"
#include "app/report/LevelTuner.h"
#include "app/report/Population.h"
#include "app/report/RacePool.h"
#include "app/report/RaceSimulator.h"
#include "app/report/ReportBuilder.h"
#include "app/report/TuneOptions.h"
#include "app/run/SceneStart.h"
#include "core/io/Storage.h"
#include "core/load/SceneLoader.h"
#include "core/object/Scene.h"

namespace sizeway {

namespace {

using Json = nlohmann::ordered_json;

// The races of one setting of a level, and what each member of the population made of it.
struct Raced {
    TuneTrial trial;
    // Share of races won, 0 to 1, in the order Population::Draw gives the members. CurveOf relies
    // on index m being the same member on every level.
    std::vector<double> members;
};

// One level's search and what it kept.
struct LevelOutcome {
    int number = 0;
    std::string name;
    // Both come from LevelTuner. The search is held to `least`; `aim` is only reported beside the
    // result.
    double aim = 0, least = 0;
    // Section names without the leading "#" and without the finish, so the two lists can be
    // compared directly to tell whether the level changed.
    std::vector<std::string> before, after;
    Raced shipped, kept;
    // How many settings the search reports as raced, written out as settingsRaced.
    std::size_t raced = 0;
};

// What the command tunes: the scene's text and description, its level list and the content's
// table the patch is written against.
struct Tuning {
    TuneOptions options;
    std::string path, text, content;
    Json scene;
    // A copy of the whole list, not just the range asked, because RaceSetting overrides the
    // scene's complete list and takes its level by index.
    Json levels;
    int jobs = 1;
};

// The level list of the scene's LevelMaster, found among the objects and their children.
const Json* FindLevels(const Json& node) {
    // Depth first, and the first match wins: an array tries its items in turn, an object its own
    // components before its children. The pointer leads into the tree passed in, so it holds only
    // as long as that tree is alive and unchanged.
    if (node.is_array()) {
        for (const Json& item : node) {
            if (const Json* found = FindLevels(item)) return found;
        }
        return nullptr;
    }
    if (!node.is_object()) return nullptr;
    const auto components = node.find("components");
    if (components != node.end() && components->is_array()) {
        for (const Json& component : *components) {
            // value() gives "" for a component without a type, so such a component is skipped like
            // one of another type.
            if (!component.is_object() || component.value("type", "") != "LevelMaster") continue;
            const auto fields = component.find("fields");
            if (fields == component.end() || !fields->is_object()) continue;
            const auto levels = fields->find("levels");
            // Returned whatever its JSON type; CheckLevels tests that it is a non-empty array. A
            // LevelMaster without the field does not end the search.
            if (levels != fields->end()) return &*levels;
        }
    }
    const auto children = node.find("children");
    return children != node.end() ? FindLevels(*children) : nullptr;
}

// A scene without a "templates" key counts as having none, and an item without a name compares as
// "".
bool HasTemplate(const Json& scene, const std::string& name) {
    for (const Json& item : scene.value("templates", Json::array())) {
        if (item.value("name", "") == name) return true;
    }
    return false;
}

// The sections of a level by name, without the finish (the last), as the content lists them.
std::vector<std::string> Sections(const Json& level) {
    std::vector<std::string> names;
    const Json& parts = level["complexRoadParts"];
    // Written as i + 1 < size() because size() - 1 would wrap round on an empty list. For example,
    // ["#Hill", "#Gate", "#End"] gives Hill and Gate.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string ref = parts[i].get<std::string>();
        names.push_back(ref.rfind('#', 0) == 0 ? ref.substr(1) : ref);
    }
    return names;
}

// The settings of a level's knobs, each easier than the one before: the level as it is, then
// the gentle section put in before its first section, before its second and so on, and last
// before the finish (the later the bot dawdles, the less of the race is left for it to catch up
// in). A section is only ever added: a level never gets shorter than the content made it.
std::vector<std::vector<std::string>> Ladder(const std::vector<std::string>& sections,
                                             const std::string& gentle) {
    std::vector<std::vector<std::string>> ladder = {sections};
    // k runs up to and including size(), and that last step puts the section just before the
    // finish. With sections A, B and gentle G the ladder is AB, GAB, AGB, ABG: always size() + 2
    // settings, with the unchanged level at index 0.
    for (std::size_t k = 0; k <= sections.size(); ++k) {
        ladder.push_back(sections);
        ladder.back().insert(ladder.back().begin() + static_cast<long>(k), gentle);
    }
    return ladder;
}

// Checks the scene's level list, the range asked, the gentle section and the content's rows;
// nothing when all is well, else the exit status (the fault said on `err`).
std::optional<int> CheckLevels(Tuning& tuning, std::ostream& err) {
    const TuneOptions& options = tuning.options;
    // With exceptions turned off, text that is not JSON yields a discarded value, which the next
    // step treats like a scene without levels.
    tuning.scene = Json::parse(tuning.text, nullptr, false);
    const Json* levels =
        tuning.scene.is_discarded() ? nullptr : FindLevels(tuning.scene["objects"]);
    if (!levels || !levels->is_array() || levels->empty()) {
        err << "sizeway tune: " << tuning.path << ": the scene has no LevelMaster with levels\n";
        return kExitDataFault;
    }
    tuning.levels = *levels;
    const int count = static_cast<int>(tuning.levels.size());
    // A lastLevel of 0 stands for "to the end" and passes here; RunTuneCommand replaces it with
    // the number of levels.
    if (options.lastLevel > count) {
        err << "sizeway tune: --levels " << options.firstLevel << "-" << options.lastLevel
            << ": the scene has " << count << " levels\n";
        return kExitDataFault;
    }
    // The gentle section is laid by reference to its name, so the scene must already define it as
    // a template.
    if (!HasTemplate(tuning.scene, options.gentle)) {
        err << "sizeway tune: --gentle \"" << options.gentle << "\": " << tuning.path
            << " has no section of that name\n";
        return kExitDataFault;
    }
    std::istringstream in(tuning.content);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Every level of the scene needs its row, even those outside the range asked, so a scene and a
    // content file that do not match are turned down before any racing.
    for (const Json& level : tuning.levels) {
        const std::string name = level.value("name", "");
        if (ContentPatch::FindRow(lines, name) >= 0) continue;
        err << "sizeway tune: " << options.content
            << ": no row of the level table names the level \"" << name << "\"\n";
        return kExitDataFault;
    }
    return std::nullopt;
}

// Makes the directory and proves it can be written by putting an empty object in tune.json, so a
// bad --out shows up before the long racing. A tune.json from an earlier run is replaced at this
// point, and the "{}" stays if the command later fails.
bool PrepareOut(const std::filesystem::path& dir, std::ostream& err) {
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        err << "sizeway tune: --out " << dir.string() << ": not a directory\n";
        return false;
    }
    // Succeeds without an error when the directory is already there, and sets `ec` afresh, so the
    // test below sees the outcome of this call alone.
    std::filesystem::create_directories(dir, ec);
    std::string error;
    if (ec || !WriteFileAtomic(dir / "tune.json", "{}\n", &error)) {
        err << "sizeway tune: --out " << dir.string() << ": " << (ec ? ec.message() : error)
            << "\n";
        return false;
    }
    return true;
}

// Each member's share of its races won.
std::vector<double> MemberRates(const TuneOptions& options, const std::vector<RaceTask>& tasks,
                                const std::vector<RaceResult>& results) {
    // Drawn again from the seed and size that RaceSetting also puts in its ReportOptions. tasks[i]
    // and results[i] must describe the same race.
    const std::vector<Population::Member> members =
        Population::Draw(options.seed, options.population);
    std::vector<double> won(members.size(), 0), raced(members.size(), 0);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        for (std::size_t m = 0; m < members.size(); ++m) {
            // Races of a player outside the population, such as "perfect", match no member and are
            // left out.
            if (members[m].player != tasks[i].player) continue;
            raced[m] += 1;
            won[m] += results[i].player.outcome == "won";
        }
    }
    // 3 wins in 4 races give 0.75. A member without a race gets 0 rather than a division by zero.
    for (std::size_t m = 0; m < members.size(); ++m) won[m] = raced[m] > 0 ? won[m] / raced[m] : 0;
    return won;
}

// Races the perfect player and the population on level `index` laid with `sections`, the bot
// starting at Easy as the game starts it; false with `error` when races did not run.
bool RaceSetting(const Tuning& tuning, std::size_t index, const std::vector<std::string>& sections,
                 Raced& raced, std::string& error) {
    Json levels = tuning.levels;
    Json& parts = levels[index]["complexRoadParts"];
    // Copied before `parts` is replaced, since `parts` refers to the same element. The finish then
    // goes back on the end with its reference untouched.
    const Json finish = parts.back();
    parts = Json::array();
    // Sections took the "#" off the names, so it is put back here to make them references again.
    for (const std::string& section : sections) parts.push_back("#" + section);
    parts.push_back(finish);
    const RaceSimulator simulator(tuning.text, tuning.path,
                                  {"LevelMaster.levels=" + levels.dump()});
    ReportOptions options;
    options.players = {"perfect"};
    options.botLevels = {"Easy"};
    options.runs = tuning.options.runs;
    options.seed = tuning.options.seed;
    options.population = tuning.options.population;
    // The facts hold just the number and name. The number counts from 1, the index from 0.
    LevelFacts facts;
    facts.number = static_cast<int>(index) + 1;
    facts.name = levels[index].value("name", "");
    const std::vector<RaceTask> tasks = ReportBuilder::PlanRaces(options, {facts});
    const RacePool::Races races = RacePool::Run(simulator, tasks, tuning.jobs, {});
    // When several races fail, the error of the last one is kept. `error` must come in empty,
    // because any text in it counts as a failure below.
    for (const RaceResult& result : races.results) {
        if (!result.error.empty()) error = result.error;
    }
    if (races.missing > 0 || !error.empty()) {
        if (error.empty()) error = "a worker stopped (" + races.stopped + ")";
        return false;
    }
    const Json report = ReportBuilder::Build(options, tuning.path, {facts}, tasks, races.results);
    // Only one level was planned, so it is entry 0 of the report, whatever its number in the
    // scene.
    const Json& perfect = report["levels"][0]["players"]["perfect"];
    raced.trial.pass = report["population"]["levels"][0]["passRate"].get<double>();
    raced.trial.perfect = perfect["winRate"].get<double>();
    raced.trial.botFinish = perfect["bot"]["finishRate"].get<double>();
    const Json& time = perfect["finishTime"]["mean"];
    // A mean that is not a number becomes 0, which the Markdown table shows as "0.0 s".
    raced.trial.perfectTime = time.is_number() ? time.get<double>() : 0;
    raced.members = MemberRates(tuning.options, tasks, races.results);
    return true;
}

// Searches one level's settings; false with `error` when races did not run.
bool TuneLevel(const Tuning& tuning, std::size_t index, double previous, LevelOutcome& outcome,
               std::string& error) {
    outcome.number = static_cast<int>(index) + 1;
    outcome.name = tuning.levels[index].value("name", "");
    outcome.before = Sections(tuning.levels[index]);
    outcome.aim = LevelTuner::Aim(outcome.number);
    outcome.least = LevelTuner::Least(outcome.number, previous);
    const auto ladder = Ladder(outcome.before, tuning.options.gentle);
    // One slot for each ladder setting, so the figures of the chosen setting are at hand after the
    // search without racing it again.
    std::vector<Raced> raced(ladder.size());
    bool failed = false;
    const LevelTuner::Choice choice = LevelTuner::Search(
        ladder.size(),
        [&](std::size_t setting) {
            // The search has no way to stop early from here, so after the first failure the
            // remaining calls return an unfilled trial at once. This also keeps the first
            // failure's message in `error`; the choice is then worthless and the caller gets
            // false.
            if (!failed)
                failed = !RaceSetting(tuning, index, ladder[setting], raced[setting], error);
            return raced[setting].trial;
        },
        outcome.least);
    outcome.after = ladder[choice.setting];
    // Index 0 of the ladder is the level as the content has it.
    outcome.shipped = raced[0];
    outcome.kept = raced[choice.setting];
    outcome.raced = choice.raced;
    return !failed;
}

// Rounds to a whole percent, halves away from zero: 0.125 becomes "13 %".
std::string Percent(double share) {
    return std::to_string(static_cast<int>(std::lround(share * 100))) + " %";
}

// One decimal place, so 41.26 becomes "41.3 s".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// The figures of a curve of levels: the largest fall in the pass rate from one level to the
// next, and the share of the population still playing at each level.
struct Curve {
    double largestFall = 0;
    std::vector<double> playing;
};

// Works on the shipped settings or the kept ones, so the two curves can be set side by side.
// Neighbours here are neighbours in `outcomes`: with a range of levels, the first one tuned has
// nothing before it to fall from.
Curve CurveOf(const std::vector<LevelOutcome>& outcomes, bool after) {
    Curve curve;
    std::vector<std::vector<double>> members;
    for (std::size_t l = 0; l < outcomes.size(); ++l) {
        const Raced& raced = after ? outcomes[l].kept : outcomes[l].shipped;
        if (l > 0) {
            const Raced& before = after ? outcomes[l - 1].kept : outcomes[l - 1].shipped;
            // A rise gives a negative difference and leaves the figure alone. Pass rates of 0.90,
            // 0.70 and 0.75 give a largest fall of 0.20.
            curve.largestFall = std::max(curve.largestFall, before.trial.pass - raced.trial.pass);
        }
        // Makes the lists at the first level; later levels have the same population, so the size
        // stays and the rates gathered so far are kept.
        members.resize(raced.members.size());
        // Turns the data round: each level holds a rate per member, while the funnel takes for
        // each member its rates level by level.
        for (std::size_t m = 0; m < raced.members.size(); ++m)
            members[m].push_back(raced.members[m]);
    }
    curve.playing = Population::Funnel(members, Population::kQuitAfterLosses);
    return curve;
}

// `playing` is handed in because it depends on the whole curve, not on this level alone. It is
// rounded to four decimals, so 0.66667 is written as 0.6667.
Json TrialJson(const LevelOutcome& outcome, bool after, double playing) {
    const Raced& raced = after ? outcome.kept : outcome.shipped;
    return {{"sections", after ? outcome.after : outcome.before},
            {"pass", raced.trial.pass},
            {"perfectWins", raced.trial.perfect},
            {"botFinishes", raced.trial.botFinish},
            {"perfectTime", raced.trial.perfectTime},
            {"stillPlaying", std::round(playing * 10000) / 10000}};
}

// Builds the contents of tune.json, which TuneMarkdown also reads, so both files show the same
// figures.
Json TuneJson(const Tuning& tuning, const std::vector<LevelOutcome>& outcomes) {
    const Curve before = CurveOf(outcomes, false), after = CurveOf(outcomes, true);
    const TuneOptions& options = tuning.options;
    Json json = {{"scene", tuning.path},
                 {"seed", options.seed},
                 {"population", options.population},
                 {"runs", options.runs},
                 {"gentle", options.gentle},
                 {"quitAfterLosses", Population::kQuitAfterLosses}};
    Json levels = Json::array();
    for (std::size_t l = 0; l < outcomes.size(); ++l) {
        const LevelOutcome& outcome = outcomes[l];
        levels.push_back({{"number", outcome.number},
                          {"name", outcome.name},
                          {"aim", std::round(outcome.aim * 10000) / 10000},
                          {"least", std::round(outcome.least * 10000) / 10000},
                          {"settingsRaced", outcome.raced},
                          {"changed", outcome.before != outcome.after},
                          {"before", TrialJson(outcome, false, before.playing[l])},
                          {"after", TrialJson(outcome, true, after.playing[l])}});
    }
    json["levels"] = std::move(levels);
    json["largestFall"] = {{"before", before.largestFall}, {"after", after.largestFall}};
    return json;
}

// Joins the names as "A, B"; an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& sections) {
    std::string text;
    for (const std::string& section : sections) text += (text.empty() ? "" : ", ") + section;
    return text;
}

// Takes everything from the JSON that TuneJson builds, so a key renamed or given another type
// there must be changed here as well. The heading, the rule line and each row must keep the same
// eleven columns.
std::string TuneMarkdown(const Json& tune) {
    std::ostringstream out;
    out << "# Tuning\n\nScene `" << tune["scene"].get<std::string>() << "`, seed "
        << tune["seed"].get<uint32_t>() << ", a population of " << tune["population"].get<int>()
        << " racing " << tune["runs"].get<int>()
        << " races each per setting, the bot starting at Easy; a player quits after "
        << tune["quitAfterLosses"].get<int>() << " losses in a row. Largest fall in the pass rate "
        << "from one level to the next: " << Percent(tune["largestFall"]["before"].get<double>())
        << " before, " << Percent(tune["largestFall"]["after"].get<double>()) << " after.\n\n"
        << "| # | level | aim | passes before | after | still playing before | after | perfect "
           "wins after | bot finishes after | perfect time after | sections after |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const Json& level : tune["levels"]) {
        const Json& before = level["before"];
        const Json& after = level["after"];
        out << "| " << level["number"].get<int>() << " | " << level["name"].get<std::string>()
            << " | " << Percent(level["aim"].get<double>()) << " | "
            << Percent(before["pass"].get<double>()) << " | "
            << Percent(after["pass"].get<double>()) << " | "
            << Percent(before["stillPlaying"].get<double>()) << " | "
            << Percent(after["stillPlaying"].get<double>()) << " | "
            << Percent(after["perfectWins"].get<double>()) << " | "
            << Percent(after["botFinishes"].get<double>()) << " | "
            << Seconds(after["perfectTime"].get<double>()) << " | "
            << (level["changed"].get<bool>()
                    ? Joined(after["sections"].get<std::vector<std::string>>())
                    : "as it was")
            << " |\n";
    }
    return out.str();
}

// The content's file as the patch names it: from the working directory, where the patch is
// applied.
std::string PatchPath(const std::string& content) {
    const std::filesystem::path path(content);
    // A relative path is taken as relative to the working directory already and is only tidied:
    // "./data/../levels.txt" becomes "levels.txt".
    if (!path.is_absolute()) return path.lexically_normal().generic_string();
    std::error_code ec;
    const std::filesystem::path relative =
        path.lexically_relative(std::filesystem::current_path(ec));
    // A file outside the working directory would start with "..", so it keeps its absolute path.
    // The empty test has to come first, because an empty path has no first part to look at. For a
    // file inside, "/work/game/data/a.txt" seen from "/work/game" becomes "data/a.txt".
    if (ec || relative.empty() || *relative.begin() == "..") return path.generic_string();
    return relative.generic_string();
}

// Writes tune.json, tune.md and content.patch; false with the fault said on `err`.
bool WriteOutputs(const Tuning& tuning, const std::vector<LevelOutcome>& outcomes,
                  std::ostream& out, std::ostream& err) {
    // Holds changed levels only, keyed by the name that CheckLevels looked up in the content's
    // rows.
    std::map<std::string, std::vector<std::string>> changes;
    for (const LevelOutcome& outcome : outcomes) {
        if (outcome.before != outcome.after) changes[outcome.name] = outcome.after;
    }
    std::string patch, error;
    // Made before anything is written, so when the patch cannot be built none of the three files
    // gets results.
    if (!ContentPatch::Diff(PatchPath(tuning.options.content), tuning.content, changes, patch,
                            error)) {
        err << "sizeway tune: " << error << "\n";
        return false;
    }
    const Json tune = TuneJson(tuning, outcomes);
    const std::filesystem::path dir = tuning.options.out;
    const std::pair<const char*, std::string> files[] = {{"tune.json", tune.dump(1) + "\n"},
                                                         {"tune.md", TuneMarkdown(tune)},
                                                         {"content.patch", patch}};
    for (const auto& [name, text] : files) {
        // Stops at the first file that fails; those written before it stay in place.
        if (!WriteFileAtomic(dir / name, text, &error)) {
            err << "sizeway tune: " << error << "\n";
            return false;
        }
    }
    out << "wrote " << (dir / "tune.json").string()
        << ", tune.md and content.patch: " << changes.size() << " of " << outcomes.size()
        << " levels changed\n";
    return true;
}

// Reads and checks everything before the first race; the exit status when the command ends.
std::optional<int> Prepare(const std::vector<std::string>& args, Tuning& tuning, std::ostream& out,
                           std::ostream& err) {
    TuneOptions& options = tuning.options;
    std::string error;
    if (!ParseTuneCommandLine(args, options, error)) {
        err << "sizeway " << error << "\n";
        return kExitDataFault;
    }
    // Help ends the command with status 0 before any file is read.
    if (options.help) {
        out << TuneUsage();
        return 0;
    }
    SetDurableWrites(false);
    tuning.path = options.scene.empty() ? DefaultScenePath() : options.scene;
    const std::optional<std::string> text = ReadSceneFile(tuning.path, &error);
    // Read only when the scene was, so `error` still tells of the first fault.
    const std::optional<std::string> content =
        text ? ReadFileUpTo(options.content, kMaxStoredFileBytes, "the content tables", &error)
             : std::nullopt;
    if (!text || !content) {
        err << "sizeway tune: " << error << "\n";
        return kExitDataFault;
    }
    tuning.text = *text;
    tuning.content = *content;
    // A trial load whose result is dropped: a scene that does not load is reported once here
    // instead of by every race.
    if (RaceSimulator(tuning.text, tuning.path, {}).Load(error) == nullptr) {
        err << "sizeway tune: " << error << "\n";
        return kExitDataFault;
    }
    if (const std::optional<int> status = CheckLevels(tuning, err)) return status;
    // Comes after the other checks, so a refused scene or content file leaves the output directory
    // untouched.
    if (!PrepareOut(options.out, err)) return kExitDataFault;
    // Zero or less means one job for each core that RacePool counts.
    tuning.jobs = options.jobs > 0 ? options.jobs : RacePool::Cores();
    return std::nullopt;
}

}  // namespace

// Returns the status from Prepare when that ends the command, 1 when a race or an output fails
// afterwards, and 0 on success.
int RunTuneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Tuning tuning;
    if (const std::optional<int> status = Prepare(args, tuning, out, err)) return *status;
    const TuneOptions& options = tuning.options;
    const int last =
        options.lastLevel > 0 ? options.lastLevel : static_cast<int>(tuning.levels.size());
    std::vector<LevelOutcome> outcomes;
    // The first level tuned has no level before it in this run, so it starts from 0 even when the
    // range begins further on.
    double previous = 0;
    for (int number = options.firstLevel; number <= last; ++number) {
        LevelOutcome outcome;
        std::string error;
        // Levels are numbered from 1 for the user and indexed from 0 in the list. One failed level
        // ends the command, and the outcomes gathered so far are not written.
        if (!TuneLevel(tuning, static_cast<std::size_t>(number - 1), previous, outcome, error)) {
            err << "sizeway tune: level " << number << ": a race could not run: " << error << "\n";
            return 1;
        }
        // Progress goes to `err`, which leaves `out` with just the closing summary.
        if (options.progress) {
            err << "level " << number << " (" << outcome.name << "): passed "
                << Percent(outcome.shipped.trial.pass) << " -> " << Percent(outcome.kept.trial.pass)
                << ", " << outcome.raced << " settings raced\n";
        }
        // The rate kept, not the shipped one, is carried on, so the next level is measured against
        // the curve as tuned. This is why levels cannot be tuned out of order or side by side.
        previous = outcome.kept.trial.pass;
        outcomes.push_back(std::move(outcome));
    }
    return WriteOutputs(tuning, outcomes, out, err) ? 0 : 1;
}

}  // namespace sizeway
