#include "app/Application.h"

#include "app/GameTurn.h"
#include "app/RaceRecorder.h"
#include "app/WebProbe.h"
#include "app/WindowModule.h"
#include "app/players/PlayerFactory.h"
#include "app/replay/BuildId.h"
#include "app/replay/ReplayRecorder.h"
#include "app/replay/ReplayStore.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "core/audio/AudioClip.h"
#include "core/io/DataDirectoryLock.h"
#include "core/object/Hierarchy.h"
#include "core/ui/InterfaceInput.h"
#include "core/base/Log.h"
#include "core/io/Preferences.h"
#include "core/base/Random.h"
#include "core/base/Sanitizers.h"
#include "core/object/Scene.h"
#include "core/audio/SceneAudio.h"
#include "core/load/SceneLoader.h"
#include "core/load/ScenePlaces.h"
#include "core/base/Sha256.h"
#include "core/io/Storage.h"
#include "core/object/TypeInfo.h"
#include "core/audio/WavFileWriter.h"
#include "flow/GameMaster.h"
#include "game/ContentCheck.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "progression/SaveLoadMaster.h"
#include "runners/HapticMaster.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/WebFrontEnd.h"
#endif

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

// Why the game's progress is not in storage at the end of the run, or empty when its last save
// was stored (or the scene has no save).
std::string UnsavedProgress(const Scene& scene) {
    const GameMaster* game = Hierarchy::FindFirst<GameMaster>(scene.Roots(), true);
    if (!game || !game->saveLoadMaster) return {};
    return game->saveLoadMaster->UnsavedReason();
}

// Null with `error` set when the window cannot be had at all.
std::unique_ptr<FrontEnd> MakeFrontEnd(const Options& options, std::string& error) {
    if (options.headless) return std::make_unique<HeadlessFrontEnd>();
#if defined(__EMSCRIPTEN__)
    (void)error;
    return std::make_unique<WebFrontEnd>();
#else
    // 0 x 0: the front end's default size, fitted to the display.
    return WindowModule::MakeFrontEnd(options.windowWidth, options.windowHeight, error);
#endif
}

// Everything a run plays with, owned in one place: a browser goes on calling the turn after
// RunApplication has returned. Members go in the reverse order of their declaration, so the
// scene goes before the services it points at and the front end goes last.
struct Session {
    std::unique_ptr<FrontEnd> frontEnd;
    std::unique_ptr<DataDirectoryLock> lock;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AutomaticPlayer> player;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<RaceRecorder> recorder;
    std::unique_ptr<ReplayStore> replayStore;
    std::unique_ptr<ReplayRecorder> replay;
    std::unique_ptr<InterfaceInput> input;
    std::unique_ptr<GameTurn> turn;

    ~Session() { HapticMaster::pulse = nullptr; }
};

// The data directory's own files as the run finds them, for its replay to begin from: every
// regular file at the top but the lock and what the program leaves of a failed write.
std::vector<std::pair<std::string, std::string>> StartingFiles(const std::filesystem::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == kLockFileName || name.ends_with(".tmp") ||
            name.find(".corrupt") != std::string::npos || !it->is_regular_file(ec))
            continue;
        const StoredFile stored = ReadStoredFile(it->path());
        if (stored.state == StoredFile::State::Read) files.emplace_back(name, stored.bytes);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Starts the run's replay in the data directory's replays folder; null when the scene cannot be
// read again to be named (a pipe).
std::unique_ptr<ReplayRecorder> RecordReplay(
    Session& session, const Options& options, const std::string& scenePath, std::uint32_t seed,
    std::vector<std::pair<std::string, std::string>> files) {
    const std::optional<std::string> scene =
        ReadFileUpTo(scenePath, std::size_t{16} << 20, "a scene");
    if (!scene) return nullptr;
    Replay head;
    head.buildId = std::string(BuildId());
    head.sceneSha = Sha256::Hex(*scene);
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(scenePath, ec);
    head.scenePath = ec ? scenePath : absolute.string();
    head.overrides = options.overrides;
    head.seed = seed;
    head.player = options.player;
    head.files = std::move(files);
    session.replayStore = std::make_unique<ReplayStore>(
        session.storage->DataDirectory() / std::string(ReplayStore::kFolderName),
        ReplayStore::RunFileName());
    ReplayStore* store = session.replayStore.get();
    return std::make_unique<ReplayRecorder>(
        *session.scene, *session.recorder, head, [store](std::string_view bytes) {
            // A replay that cannot be kept costs the game nothing; it is said once.
            if (std::string error; !store->Append(bytes, error) && !error.empty())
                Log::Write("replay: " + error);
        });
}

// Set by LeaveRunsToTheExit.
bool leaveToTheExit = false;

// Hands the session of a headless run to a holder that is never freed when the run ends, if
// asked to (LeaveRunsToTheExit); declared after the session, so it acts before the session goes.
// A window run tears down as always: its front end's threads (sound) must stop before the exit.
class SessionAtExit {
  public:
    SessionAtExit(std::shared_ptr<Session> session, bool headless)
        : session_(std::move(session)), headless_(headless) {}
    ~SessionAtExit() {
        if (!leaveToTheExit || kLeakSanitizer || !headless_) return;
        static auto* const kept = new std::vector<std::shared_ptr<Session>>();
        kept->push_back(std::move(session_));
    }
    SessionAtExit(const SessionAtExit&) = delete;
    SessionAtExit& operator=(const SessionAtExit&) = delete;

  private:
    std::shared_ptr<Session> session_;
    bool headless_;
};

}  // namespace

void LeaveRunsToTheExit() {
    leaveToTheExit = true;
}

int RunApplication(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << Usage();
        return 0;
    }
    if (!options.checkScene.empty()) return CheckScene(options.checkScene, out, err);
    // Set for every run, so one run's choice never carries over into the next in this process.
    SetDurableWrites(!options.noSync);
    auto session = std::make_shared<Session>();
    const SessionAtExit leave(session, options.headless);
    // A script is read before anything starts, so a fault in it stops the run at once.
    if (!options.player.empty()) {
        std::string error;
        session->player = MakeAutomaticPlayer(options.player, error);
        if (!session->player) {
            err << error << "\n";
            return kExitDataFault;
        }
    }
    const uint32_t seed =
        options.seed
            ? *options.seed
            : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::Seed(seed);

#ifdef SIGXFSZ
    // Under a file size limit the system ends a process whose write passes it; the game wants
    // the failed write instead, which it handles as a full disk (logged, the old file kept).
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (std::string error; !(session->frontEnd = MakeFrontEnd(options, error))) {
        err << error << "; run with --headless to play without a window.\n";
        return 1;
    }
    FrontEnd& frontEnd = *session->frontEnd;
    // Only a headless run takes --audio-out (the command line says so). The sound goes to the
    // file as it is made, so a long run does not hold it in memory; the file takes its path only
    // once it is whole. Opened once the scene has loaded: a refused scene leaves nothing behind.
    std::optional<WavFileWriter> sound;
    if (auto* headless = dynamic_cast<HeadlessFrontEnd*>(&frontEnd);
        headless && !options.audioOut.empty()) {
        sound.emplace(options.audioOut, kAudioSampleRate, 2);
        headless->StreamAudio([&sound](const float* samples, std::size_t frames) {
            sound->Append(samples, 2 * frames);
        });
    }
    session->storage =
        std::make_unique<Storage>(options.dataDir.empty() ? frontEnd.DataDirectory()
                                                          : std::filesystem::path(options.dataDir));
    Storage& storage = *session->storage;
    std::string storageError;
    // Held while the session lives: a second copy on the same directory would overwrite this
    // one's saves. Taken before anything in the directory is read or written.
    session->lock = std::make_unique<DataDirectoryLock>(storage.DataDirectory());
    DataDirectoryLock& lock = *session->lock;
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
    } else if (!lockMessage.empty()) {
        err << lockMessage << "\n";  // what stood at the lock's name and where it was put
    }
    std::vector<std::pair<std::string, std::string>> startingFiles =
        StartingFiles(storage.DataDirectory());
    session->preferences =
        std::make_unique<Preferences>(storage.DataDirectory() / std::string(kPreferencesFileName));

    session->scene = std::make_unique<Scene>();
    Scene& scene = *session->scene;
    scene.SetStorage(&storage);
    scene.SetPreferences(session->preferences.get());
    scene.Audio().SetUnheard(!frontEnd.HearsSound());

    const std::string scenePath = options.scene.empty() ? DefaultScenePath() : options.scene;
    auto load = [&] { return LoadGameScene(scene, AllTypes(), scenePath, options.overrides, err); };
    std::string openError;
    bool opened = false;
    int loaded = 0;
#if !defined(__EMSCRIPTEN__)
    if (!options.headless) {
        // A window takes longer to open than the scene to load (the display, the GL context,
        // the shaders, the font), so the scene loads on a second thread meanwhile. The two
        // share nothing: opening touches neither the scene, its services nor the log, and
        // `err` is written only by the load until both are done.
        std::future<int> loading = std::async(std::launch::async, load);
        opened = frontEnd.Open(openError);
        loaded = loading.get();
    } else
#endif
    {
        loaded = load();
        if (loaded == 0) opened = frontEnd.Open(openError);
    }
    // A fault in the scene is told first, as it would be without a window.
    if (loaded != 0) return loaded;
    if (!opened) {
        err << openError << "; run with --headless to play without a window.\n";
        return 1;
    }

    if (std::string soundError; sound && !sound->Open(soundError)) {
        err << "--audio-out " << soundError << "\n";
        return 1;
    }
    session->recorder = std::make_unique<RaceRecorder>(scene, options.races);
    RunOptions run{options.frames, options.screenshot, {}};
    if (session->player) {
        run.beforeFrame = [player = session->player.get()](Scene& played, InterfaceInput& input) {
            player->BeforeFrame(played, input);
        };
    }
    session->input = std::make_unique<InterfaceInput>(scene);

    std::string error;
    if (!frontEnd.Warning().empty()) err << frontEnd.Warning() << "\n";
    HapticMaster::pulse = [&frontEnd](int milliseconds) { frontEnd.Pulse(milliseconds); };
    InstallWebProbe(scene, frontEnd);
    session->turn = std::make_unique<GameTurn>(frontEnd, scene, *session->input, std::move(run));
    session->replay = RecordReplay(*session, options, scenePath, seed, std::move(startingFiles));
    session->turn->Observe(session->replay.get());
    // The turn owns the session, so that a browser's later turns find it whole.
    if (!frontEnd.Run([session] { return session->turn->Play(); })) return 0;
    if (!session->turn->Error().empty()) {
        err << session->turn->Error() << "\n";
        return 1;
    }
    // The run went on through failed saves (each logged); that its progress is lost in the end
    // is told once, and in the status, so a script or a player's launcher sees it. A failed
    // output file below (status 1) costs nothing else: the rest is still written.
    int status = 0;
    if (const std::string unsaved = UnsavedProgress(scene); !unsaved.empty()) {
        err << "progress not saved: " << unsaved << "\n";
        status = kExitProgressNotSaved;
    }
    if (sound && !sound->Finish(error)) {
        err << "--audio-out " << error << "\n";
        status = 1;
    }
    if (!options.summary.empty() && !session->recorder->WriteSummary(options.summary, error)) {
        err << error << "\n";
        status = 1;
    }
    return status;
}

}  // namespace sizeway
