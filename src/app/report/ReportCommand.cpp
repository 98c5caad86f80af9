#include "app/report/ReportCommand.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/Application.h"
#include "app/players/GameView.h"
#include "app/players/PlayerFactory.h"
#include "app/report/LevelFacts.h"
#include "app/report/RacePool.h"
#include "app/report/RaceSimulator.h"
#include "app/report/ReportBuilder.h"
#include "app/report/ReportOptions.h"
#include "app/report/ReportWriter.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/ScenePlaces.h"
#include "core/Storage.h"
#include "game/ContentCheck.h"
#include "game/GameRegistry.h"
#include "runners/BotPlayer.h"

namespace sizeway {

namespace {

using Clock = std::chrono::steady_clock;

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
    if (!loader.LoadText(scene, text, path, errors, LoadMode::Check, &places)) {
        for (const std::string& error : errors) err << error << "\n";
        return false;
    }
    for (const std::string& assignment : options.overrides) {
        std::string error;
        if (!loader.ApplyOverride(scene, assignment, error)) {
            err << error << "\n";
            return false;
        }
    }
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
    const int last = options.lastLevel == 0 ? static_cast<int>(all.size()) : options.lastLevel;
    if (last > static_cast<int>(all.size())) {
        err << "sizeway report: --levels " << options.firstLevel << "-" << last
            << ": the scene has " << all.size() << " levels\n";
        return false;
    }
    levels.assign(all.begin() + (options.firstLevel - 1), all.begin() + last);
    return true;
}

bool WriteReport(const std::filesystem::path& dir, const nlohmann::ordered_json& report,
                 std::ostream& err) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::pair<const char*, std::string> files[] = {
        {"report.json", report.dump(1) + "\n"},
        {"report.md", ReportWriter::Markdown(report)},
        {"report.html", ReportWriter::Html(report)},
    };
    for (const auto& [name, text] : files) {
        std::string error;
        if (!WriteFileAtomic(dir / name, text, &error)) {
            err << "sizeway report: " << error << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ReportOptions options;
    std::string error;
    if (!ParseReportCommandLine(args, options, error)) {
        err << "sizeway " << error << "\n" << ReportUsage();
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
    const std::string path = options.scene.empty() ? DefaultScenePath() : options.scene;
    std::string readError;
    const std::optional<std::string> text = ReadSceneFile(path, &readError);
    if (!text) {
        err << "sizeway report: " << readError << "\n";
        return kExitDataFault;
    }
    std::vector<LevelFacts> levels;
    if (!LookAtScene(*text, path, options, levels, err)) return kExitDataFault;

    const std::vector<RaceTask> tasks = ReportBuilder::PlanRaces(options, levels);
    const int jobs = options.jobs > 0 ? options.jobs : RacePool::Cores();
    const RaceSimulator simulator(*text, path, options.overrides);
    const Clock::time_point start = Clock::now();
    Clock::time_point shown = start;
    const RacePool::Progress progress = [&](std::size_t done, std::size_t total) {
        if (!options.progress) return;
        const Clock::time_point now = Clock::now();
        if (done < total && now - shown < std::chrono::milliseconds(200)) return;
        shown = now;
        const double spent = std::chrono::duration<double>(now - start).count();
        const double left = done ? spent * static_cast<double>(total - done) / done : 0;
        err << "\rraces " << done << " of " << total << ", " << Duration(spent) << " spent, "
            << Duration(left) << " left   " << std::flush;
        if (done == total) err << "\n";
    };
    const std::vector<RaceResult> results = RacePool::Run(simulator, tasks, jobs, progress);
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();

    const nlohmann::ordered_json report =
        ReportBuilder::Build(options, path, levels, tasks, results);
    if (!WriteReport(options.out, report, err)) return 1;
    const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(jobs), tasks.size());
    out << "wrote " << options.out << "/report.json, report.md and report.html: " << tasks.size()
        << " races over " << workers << " jobs in " << Duration(spent) << "\n";
    return 0;
}

}  // namespace sizeway
