#include "app/Application.h"

#include "app/RaceRecorder.h"
#include "app/players/PlayerFactory.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>

#include "core/DataDirectoryLock.h"
#include "core/Hierarchy.h"
#include "core/InterfaceInput.h"
#include "core/Preferences.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/ScenePlaces.h"
#include "core/Storage.h"
#include "core/TypeInfo.h"
#include "game/ContentCheck.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace sizeway {

std::string DefaultScenePath() {
    if (const char* assets = std::getenv("SIZEWAY_ASSETS"); assets && *assets) {
        return std::string(assets) + "/scene.json";
    }
    return std::string(SIZEWAY_SOURCE_ASSETS) + "/scene.json";
}

namespace {

// Writes every finding; true when none is an error.
bool ReportContent(const Scene& scene, const ScenePlaces& places, std::ostream& err) {
    const std::vector<ContentFinding> findings = CheckContent(scene, places);
    for (const ContentFinding& finding : findings) err << finding.message << "\n";
    return !HasErrors(findings);
}

}  // namespace

int CheckScene(const std::string& path, std::ostream& out, std::ostream& err) {
    SceneLoader loader(AllTypes());
    Scene scene;
    ScenePlaces places;
    std::vector<std::string> errors;
    if (!loader.LoadFile(scene, path, errors, LoadMode::Check, &places)) {
        for (const std::string& error : errors) err << error << "\n";
        return kExitDataFault;
    }
    if (!ReportContent(scene, places, err)) return kExitDataFault;
    std::map<std::string, int> components;
    std::size_t objects = 0;
    for (const auto* roots : {&scene.Roots(), &scene.TemplateRoots()}) {
        Hierarchy::ForEach(*roots, true, [&](GameObject& object) {
            ++objects;
            for (const auto& component : object.Components())
                ++components[component->GetType().name];
        });
    }
    out << path << ": " << objects << " objects (" << scene.TemplateRoots().size()
        << " templates)\n";
    for (const auto& [type, count] : components) out << "  " << type << " " << count << "\n";
    return 0;
}

int LoadGameScene(Scene& scene, const TypeRegistry& types, const std::string& path,
                  const std::vector<std::string>& overrides, std::ostream& err) {
    SceneLoader loader(types);
    ScenePlaces places;
    std::vector<std::string> errors;
    if (!loader.LoadFile(scene, path, errors, LoadMode::Check, &places)) {
        for (const std::string& error : errors) err << error << "\n";
        return kExitDataFault;
    }
    // The overrides are in place before the content is checked and before anything wakes.
    for (const std::string& assignment : overrides) {
        std::string error;
        if (!loader.ApplyOverride(scene, assignment, error)) {
            err << error << "\n";
            return kExitDataFault;
        }
    }
    if (!ReportContent(scene, places, err)) return kExitDataFault;
    scene.EndBuild();
    return 0;
}

namespace {

int RunHeadless(Scene& scene, InterfaceInput& input, long frames,
                std::function<void(Scene&, InterfaceInput&)> beforeFrame) {
    HeadlessFrontEnd frontEnd;
    frontEnd.Run(scene, input, {frames, std::move(beforeFrame)});
    return 0;
}

int RunWindow(Scene& scene, InterfaceInput& input, const Options& options,
              std::function<void(Scene&, InterfaceInput&)> beforeFrame, std::ostream& err) {
    SdlFrontEnd window;
    std::string error;
    if (!window.Open(720, 1280, error)) {
        err << error << "; run with --headless to play without a window.\n";
        return 1;
    }
    if (!window.Warning().empty()) err << window.Warning() << "\n";
    if (!window.Run(scene, input, {options.frames, options.screenshot, std::move(beforeFrame)},
                    error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunApplication(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << Usage();
        return 0;
    }
    if (!options.checkScene.empty()) return CheckScene(options.checkScene, out, err);
    // A script is read before anything starts, so a fault in it stops the run at once.
    std::unique_ptr<AutomaticPlayer> player;
    if (!options.player.empty()) {
        std::string error;
        player = MakeAutomaticPlayer(options.player, error);
        if (!player) {
            err << error << "\n";
            return kExitDataFault;
        }
    }
    if (options.seed) {
        Random::Seed(*options.seed);
    } else {
        Random::Seed(
            static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }

#ifdef SIGXFSZ
    // Under a file size limit the system ends a process whose write passes it; the game wants
    // the failed write instead, which it handles as a full disk (logged, the old file kept).
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    Storage storage(options.dataDir.empty() ? DefaultDataDirectory()
                                            : std::filesystem::path(options.dataDir));
    std::string storageError;
    // Held until the program ends: a second copy on the same directory would overwrite this
    // one's saves. Taken before anything in the directory is read or written.
    DataDirectoryLock lock(storage.DataDirectory());
    if (!storage.EnsureDataDirectory(&storageError)) {
        // The game still runs; saving will report its own failures.
        err << "data directory: " << storageError << "\n";
    } else if (std::string lockMessage;
               lock.Acquire(lockMessage) == DataDirectoryLock::Result::InUse) {
        err << lockMessage << "\n";
        return 1;
    } else if (!lock.Held()) {
        // Nothing can be written there either; every save reports its own failure.
        err << lockMessage << "\n";
    }
    Preferences preferences(storage.DataDirectory() / "prefs.json");

    // The scene goes before the services it points at.
    auto scene = std::make_unique<Scene>();
    scene->SetStorage(&storage);
    scene->SetPreferences(&preferences);

    const std::string scenePath = options.scene.empty() ? DefaultScenePath() : options.scene;
    if (const int status = LoadGameScene(*scene, AllTypes(), scenePath, options.overrides, err)) {
        return status;
    }

    RaceRecorder recorder(*scene, options.races);
    std::function<void(Scene&, InterfaceInput&)> beforeFrame;
    if (player) {
        beforeFrame = [&player](Scene& played, InterfaceInput& input) {
            player->BeforeFrame(played, input);
        };
    }
    InterfaceInput input(*scene);
    const int status = options.headless ? RunHeadless(*scene, input, options.frames, beforeFrame)
                                        : RunWindow(*scene, input, options, beforeFrame, err);
    if (status != 0 || options.summary.empty()) return status;
    std::string error;
    if (!recorder.WriteSummary(options.summary, error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace sizeway
