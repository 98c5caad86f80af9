#include "app/Application.h"

#include "app/WebProbe.h"
#include "app/WindowModule.h"
#include "app/players/PlayerFactory.h"
#include "app/replay/BuildId.h"
#include "app/replay/ReplayExport.h"
#include "app/replay/ReplayRecorder.h"
#include "app/replay/ReplayStore.h"
#include "app/run/GameTurn.h"
#include "app/run/RaceRecorder.h"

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
#include "core/audio/SceneAudio.h"
#include "core/audio/WavFileWriter.h"
#include "core/base/Log.h"
#include "core/base/Random.h"
#include "core/base/Sanitizers.h"
#include "core/io/DataDirectoryLock.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/load/SceneLoader.h"
#include "core/load/ScenePlaces.h"
#include "core/object/Hierarchy.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "core/ui/InterfaceInput.h"
#include "flow/GameMaster.h"
#include "game/ContentCheck.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "progression/SaveLoadMaster.h"
#include "runners/HapticMaster.h"
#include "ui/SettingsWindow.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/WebFrontEnd.h"
#endif

namespace sizeway {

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

    ~Session() {
        HapticMaster::pulse = nullptr;
        SettingsWindow::exportRaces = nullptr;
    }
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
    std::optional<std::string> scene = ReadFileUpTo(scenePath, std::size_t{16} << 20, "a scene");
    if (!scene) return nullptr;
    Replay head;
    head.buildId = std::string(BuildId());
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
    // The scene's digest is the recorder's to take, over the first frames.
    return std::make_unique<ReplayRecorder>(
        *session.scene, *session.recorder, std::move(head),
        [store](std::string_view bytes) {
            // A replay that cannot be kept costs the game nothing; it is said once.
            if (std::string error; !store->Append(bytes, error) && !error.empty())
                Log::Write("replay: " + error);
        },
        std::move(*scene));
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

// What a run that cannot have its window says; the player may go on without one.
constexpr const char* kWithoutWindow = "; run with --headless to play without a window.\n";

// A script is read before anything starts, so a fault in it stops the run at once.
bool MakePlayer(Session& session, const Options& options, std::ostream& err) {
    if (options.player.empty()) return true;
    std::string error;
    session.player = MakeAutomaticPlayer(options.player, error);
    if (session.player) return true;
    err << error << "\n";
    return false;
}

// The seed given, else one from the clock; the global random source starts from it.
std::uint32_t SeedRandom(const Options& options) {
    const std::uint32_t seed =
        options.seed ? *options.seed
                     : static_cast<std::uint32_t>(
                           std::chrono::steady_clock::now().time_since_epoch().count());
    Random::Seed(seed);
    return seed;
}

// Under a file size limit the system ends a process whose write passes it; the game wants the
// failed write instead, which it handles as a full disk (logged, the old file kept).
void KeepRunningPastFileSizeLimit() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool StartFrontEnd(Session& session, const Options& options, std::ostream& err) {
    std::string error;
    session.frontEnd = MakeFrontEnd(options, error);
    if (session.frontEnd) return true;
    err << error << kWithoutWindow;
    return false;
}

// Only a headless run takes --audio-out (the command line says so). The sound goes to the file
// as it is made, so a long run does not hold it in memory; the file takes its path only once it
// is whole. Opened once the scene has loaded: a refused scene leaves nothing behind.
void StreamSoundToFile(FrontEnd& frontEnd, const Options& options,
                       std::optional<WavFileWriter>& sound) {
    auto* headless = dynamic_cast<HeadlessFrontEnd*>(&frontEnd);
    if (!headless || options.audioOut.empty()) return;
    sound.emplace(options.audioOut, kAudioSampleRate, 2);
    headless->StreamAudio(
        [&sound](const float* samples, std::size_t frames) { sound->Append(samples, 2 * frames); });
}

// The data directory and its lock, held while the session lives: a second copy on the same
// directory would overwrite this one's saves. Taken before anything in the directory is read or
// written. False when another copy holds it; any other fault is told and the game still runs,
// each save reporting its own failure.
bool TakeDataDirectory(Session& session, const Options& options, std::ostream& err) {
    session.storage =
        std::make_unique<Storage>(options.dataDir.empty() ? session.frontEnd->DataDirectory()
                                                          : std::filesystem::path(options.dataDir));
    session.lock = std::make_unique<DataDirectoryLock>(session.storage->DataDirectory());
    if (std::string error; !session.storage->EnsureDataDirectory(&error)) {
        err << "data directory: " << error << "\n";
        return true;
    }
    std::string message;
    const DataDirectoryLock::Result result = session.lock->Acquire(message);
    // Every result but a plain Locked comes with its line: why the lock is not held, or what
    // stood at the lock's name and where it was put.
    if (!message.empty()) err << message << "\n";
    return result != DataDirectoryLock::Result::InUse;
}

// The scene, empty yet, with the services of the data directory and of the front end.
void MakeScene(Session& session) {
    session.preferences = std::make_unique<Preferences>(session.storage->DataDirectory() /
                                                        std::string(kPreferencesFileName));
    session.scene = std::make_unique<Scene>();
    Scene& scene = *session.scene;
    scene.SetStorage(session.storage.get());
    scene.SetPreferences(session.preferences.get());
    scene.Audio().SetUnheard(!session.frontEnd->HearsSound());
}

// Loads the scene and opens the front end; 0, or the status of the fault told. A fault in the
// scene is told first, as it would be without a window.
int LoadSceneAndOpen(Session& session, const Options& options, const std::string& scenePath,
                     std::ostream& err) {
    FrontEnd& frontEnd = *session.frontEnd;
    auto load = [&] {
        return LoadGameScene(*session.scene, AllTypes(), scenePath, options.overrides, err);
    };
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
    if (loaded != 0) return loaded;
    if (opened) return 0;
    err << openError << kWithoutWindow;
    return 1;
}

bool OpenSoundFile(std::optional<WavFileWriter>& sound, std::ostream& err) {
    if (std::string error; sound && !sound->Open(error)) {
        err << "--audio-out " << error << "\n";
        return false;
    }
    return true;
}

// What the turn is told to do besides playing: the frames, the picture and the automatic player.
RunOptions TurnOptions(const Session& session, const Options& options) {
    RunOptions run{options.frames, options.screenshot, {}};
    if (session.player) {
        run.beforeFrame = [player = session.player.get()](Scene& played, InterfaceInput& input) {
            player->BeforeFrame(played, input);
        };
    }
    return run;
}

// Everything the turn plays with, its replay begun.
void PrepareTurn(Session& session, const Options& options, const std::string& scenePath,
                 std::uint32_t seed, std::vector<std::pair<std::string, std::string>> files,
                 std::ostream& err) {
    FrontEnd& frontEnd = *session.frontEnd;
    Scene& scene = *session.scene;
    session.recorder = std::make_unique<RaceRecorder>(scene, options.races);
    RunOptions run = TurnOptions(session, options);
    session.input = std::make_unique<InterfaceInput>(scene);
    if (!frontEnd.Warning().empty()) err << frontEnd.Warning() << "\n";
    HapticMaster::pulse = [&frontEnd](int milliseconds) { frontEnd.Pulse(milliseconds); };
    SettingsWindow::exportRaces = [&frontEnd, directory = session.storage->DataDirectory()] {
        const ExportOutcome outcome = ExportRaces(frontEnd, directory);
        Log::Write(outcome.logged);
        return outcome.shown;
    };
    InstallWebProbe(scene, frontEnd);
    session.turn = std::make_unique<GameTurn>(frontEnd, scene, *session.input, std::move(run));
    session.replay = RecordReplay(session, options, scenePath, seed, std::move(files));
    session.turn->Observe(session.replay.get());
}

// The status of a run that has played to its end, once its output files are written. The run
// went on through failed saves (each logged); that its progress is lost in the end is told once,
// and in the status, so a script or a player's launcher sees it. A failed output file (status 1)
// costs nothing else: the rest is still written.
int FinishRun(Session& session, const Options& options, std::optional<WavFileWriter>& sound,
              std::ostream& err) {
    if (!session.turn->Error().empty()) {
        err << session.turn->Error() << "\n";
        return 1;
    }
    int status = 0;
    if (const std::string unsaved = UnsavedProgress(*session.scene); !unsaved.empty()) {
        err << "progress not saved: " << unsaved << "\n";
        status = kExitProgressNotSaved;
    }
    std::string error;
    if (sound && !sound->Finish(error)) {
        err << "--audio-out " << error << "\n";
        status = 1;
    }
    if (!options.summary.empty() && !session.recorder->WriteSummary(options.summary, error)) {
        err << error << "\n";
        status = 1;
    }
    return status;
}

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
    if (!MakePlayer(*session, options, err)) return kExitDataFault;
    const std::uint32_t seed = SeedRandom(options);
    KeepRunningPastFileSizeLimit();
    if (!StartFrontEnd(*session, options, err)) return 1;
    std::optional<WavFileWriter> sound;
    StreamSoundToFile(*session->frontEnd, options, sound);
    if (!TakeDataDirectory(*session, options, err)) return 1;
    std::vector<std::pair<std::string, std::string>> startingFiles =
        StartingFiles(session->storage->DataDirectory());
    MakeScene(*session);
    const std::string scenePath = options.scene.empty() ? DefaultScenePath() : options.scene;
    if (const int status = LoadSceneAndOpen(*session, options, scenePath, err); status != 0)
        return status;
    if (!OpenSoundFile(sound, err)) return 1;
    PrepareTurn(*session, options, scenePath, seed, std::move(startingFiles), err);
    // The turn owns the session, so that a browser's later turns find it whole.
    if (!session->frontEnd->Run([session] { return session->turn->Play(); })) return 0;
    return FinishRun(*session, options, sound, err);
}

}  // namespace sizeway
