/*
 * Turns the command line into ReplayArgs, then decodes, checks and plays each replay it names and
 * reports on it. RunReplayCommand expands each path with FilesOf, PlayFile splits an archive into
 * its entries, and PlayBytes handles one replay. Results go to `out` and refusals to `err`. The
 * steps return a status and the highest one is kept, so a bad file does not stop the rest but
 * still decides the exit status.
 */
#include "app/replay/ReplayCommand.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/replay/BuildId.h"
#include "app/replay/ReplayArchive.h"
#include "app/replay/ReplayFormat.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/ReplayStore.h"
#include "app/run/SceneStart.h"
#include "app/run/WholeNumber.h"
#include "core/base/Log.h"
#include "core/base/Sha256.h"
#include "core/io/Storage.h"

namespace sizeway {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxSceneBytes = std::size_t{16} << 20;

struct ReplayArgs {
    bool force = false;
    /// What makes the window of --window and --screenshot-at.
    WindowMaker makeWindow;
    /// --window: watched in a window at the recording's pace.
    bool window = false;
    /// --screenshot-at FRAME and --screenshot FILE.
    long pictureAt = 0;
    // Empty means no picture. ParseArgs accepts it only together with a frame of 1 or more.
    std::string picture;
    // Empty when --scene was not given; ScenePathOf then chooses the scene for each replay.
    std::string scene;
    std::vector<fs::path> files;
};

// Walks the arguments once. Options and files may be mixed in any order, and a repeated option
// keeps its last value, so rules that join several options are checked after the loop. On false,
// `error` is set and `parsed` may be partly filled.
bool ParseArgs(const std::vector<std::string>& args, ReplayArgs& parsed, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--force") {
            parsed.force = true;
        } else if (arg == "--scene") {
            // The next argument is taken as the value whatever it looks like, even one beginning
            // with a dash. The ++i below keeps the loop from reading it again as a FILE.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "replay --scene needs a FILE";
                return false;
            }
            parsed.scene = args[++i];
        } else if (arg == "--window") {
            parsed.window = true;
        } else if (arg == "--screenshot-at") {
            int frame = 0;
            // Frame 0 is refused because a `pictureAt` of 0 stands for no picture.
            if (i + 1 >= args.size() || !ParseWholeNumber(args[i + 1], frame) || frame < 1) {
                error = "replay --screenshot-at needs a FRAME (a whole number from 1)";
                return false;
            }
            parsed.pictureAt = frame;
            ++i;
        } else if (arg == "--screenshot") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "replay --screenshot needs a FILE";
                return false;
            }
            parsed.picture = args[++i];
        } else if (arg.starts_with("-")) {
            // A file whose name begins with a dash has to be given with a directory in front, as
            // in ./-name.
            error = "replay: unknown option \"" + arg + "\"";
            return false;
        } else if (arg.empty()) {
            error = "replay: an empty FILE";
            return false;
        } else {
            parsed.files.emplace_back(arg);
        }
    }
    if (parsed.files.empty()) {
        error = "replay needs a FILE or a DIR of replays";
        return false;
    }
    if ((parsed.window || parsed.pictureAt > 0) && !parsed.makeWindow) {
        error = "replay --window and --screenshot-at need a window, which this program has not";
        return false;
    }
    // True when just one of the two is given: --screenshot alone compares false with true and is
    // refused, while both together compare true with true and pass.
    if ((parsed.pictureAt > 0) != !parsed.picture.empty()) {
        error = "replay --screenshot-at FRAME and --screenshot FILE go together";
        return false;
    }
    return true;
}

// The replay files a command-line path stands for: the file, or a directory's replay files.
std::vector<fs::path> FilesOf(const fs::path& path) {
    std::error_code ec;
    // A path that is no directory, even a missing one, is passed on as it stands, so that PlayFile
    // reports what is wrong when it reads it.
    if (!fs::is_directory(path, ec)) return {path};
    std::vector<fs::path> files;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ReplayStore::kExtension) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

// The scene a replay plays on: --scene, else the recorded path, else (a path of another
// machine, or of a page's own file system) the default scene, which the recorded digest still
// has to match.
std::string ScenePathOf(const Replay& replay, const ReplayArgs& args) {
    if (!args.scene.empty()) return args.scene;
    std::error_code ec;
    if (!replay.scenePath.empty() && fs::is_regular_file(replay.scenePath, ec))
        return replay.scenePath;
    return DefaultScenePath();
}

// One replay's bytes, named `file` in the lines: 0 reproduced, 1 differs, 2 refused or faulty.
int PlayBytes(const fs::path& file, std::string_view bytes, const ReplayArgs& args,
              std::ostream& out, std::ostream& err) {
    // The checks go from the replay outward: its format, its length, its scene file, then the
    // build and scene it was recorded with. --force lifts only the last two; a scene that cannot
    // be read is refused either way.
    std::string error;
    Replay replay;
    if (!ReplayFormat::Read(bytes, replay, error)) {
        err << "sizeway: " << file.string() << ": " << error << "\n";
        return kExitDataFault;
    }
    // With --screenshot-at 500 a replay of 499 frames is refused and one of 500 is played. The
    // test holds for each replay of the command line.
    if (args.pictureAt > replay.Frames()) {
        err << "sizeway: " << file.string() << ": holds " << replay.Frames()
            << " frames; --screenshot-at " << args.pictureAt << " is past its end\n";
        return kExitDataFault;
    }
    const std::string scenePath = ScenePathOf(replay, args);
    const std::optional<std::string> scene =
        ReadFileUpTo(scenePath, kMaxSceneBytes, "a scene", &error);
    if (!scene) {
        err << "sizeway: " << file.string() << ": its scene: " << error << "\n";
        return kExitDataFault;
    }
    // The digest covers the scene file's raw bytes, so even a change of white space makes it
    // another scene.
    const std::string sceneSha = Sha256::Hex(*scene);
    if (!args.force && replay.buildId != BuildId()) {
        err << "sizeway: " << file.string() << ": recorded by build " << replay.buildId
            << ", this is build " << BuildId() << "; --force plays it anyway\n";
        return kExitDataFault;
    }
    if (!args.force && replay.sceneSha != sceneSha) {
        err << "sizeway: " << file.string() << ": recorded on scene " << replay.sceneSha << ", "
            << scenePath << " is " << sceneSha << "; --force plays it anyway\n";
        return kExitDataFault;
    }
    // The game's own log lines are not the command's output.
    const LogCapture quiet;
    // Left at its defaults, the view gets no window maker. --screenshot-at alone passes one on but
    // leaves `realTime` false; only --window sets it.
    PlaybackView view;
    if (args.window || args.pictureAt > 0) {
        view.makeWindow = args.makeWindow;
        view.realTime = args.window;
        view.pictureAt = args.pictureAt;
        view.picture = args.picture;
    }
    const PlaybackResult result = PlayReplay(replay, scenePath, err, {}, view);
    if (!result.played) {
        err << "sizeway: " << file.string() << ": " << result.error << "\n";
        return kExitDataFault;
    }
    // A playback that stopped early is reproduced only as far as it went, so it is told apart
    // before the case below, which reports the whole replay.
    if (result.reproduced && result.stopped) {
        out << file.string() << ": reproduced to frame " << result.frames << ", stopped there";
        // The picture is mentioned only when playback stopped on its very frame.
        if (args.pictureAt == result.frames) out << "; its picture is " << args.picture;
        out << "\n";
        return 0;
    }
    if (result.reproduced) {
        out << file.string() << ": reproduced, " << replay.races.size() << " races, "
            << result.frames << " frames\n";
        return 0;
    }
    out << file.string() << ": differs at frame " << result.divergentFrame << ": recorded "
        << result.recorded << "; replayed " << result.replayed << "\n";
    return 1;
}

// A replay file, or an archive of them (each named "<archive>/<its name>" in the lines).
int PlayFile(const fs::path& file, const ReplayArgs& args, std::ostream& out, std::ostream& err) {
    std::string error;
    // Only the bytes tell a replay from an archive, so the archive's limit of 64 MiB is used for
    // reading both.
    const std::optional<std::string> bytes =
        ReadFileUpTo(file, ReplayArchive::kMaxFileBytes, "a replay", &error);
    if (!bytes) {
        err << "sizeway: " << error << "\n";
        return kExitDataFault;
    }
    if (!ReplayArchive::IsArchive(*bytes)) return PlayBytes(file, *bytes, args, out, err);
    std::vector<ReplayArchive::Entry> entries;
    // The archive is decoded whole before anything plays, so a fault in its layout means that none
    // of its replays is played.
    if (!ReplayArchive::Read(*bytes, entries, error)) {
        err << "sizeway: " << file.string() << ": " << error << "\n";
        return kExitDataFault;
    }
    if (entries.empty()) {
        err << "sizeway: " << file.string() << ": holds no replay files\n";
        return kExitDataFault;
    }
    // Statuses grow with severity, so std::max joins them: entries ending in 0, 2 and 1 give 2,
    // and each entry is still played.
    int status = 0;
    // Joined as text: a name inside the archive is only shown, never taken as a path (one
    // beginning with '/' would otherwise stand for itself).
    for (const auto& [name, replay] : entries)
        status = std::max(status, PlayBytes(file.string() + "/" + name, replay, args, out, err));
    return status;
}

}  // namespace

// Nothing is played unless the whole command line parses. After that each path is worked through,
// whatever became of the ones before it.
int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const WindowMaker& makeWindow) {
    ReplayArgs parsed;
    parsed.makeWindow = makeWindow;
    std::string error;
    if (!ParseArgs(args, parsed, error)) {
        err << "sizeway: " << error << "\n";
        return kExitDataFault;
    }
    int status = 0;
    for (const fs::path& path : parsed.files) {
        const std::vector<fs::path> files = FilesOf(path);
        // Only a directory can give an empty list, since FilesOf otherwise returns the path
        // itself. The status is set without std::max because no other status here is higher.
        if (files.empty()) {
            err << "sizeway: " << path.string() << ": holds no replay files\n";
            status = kExitDataFault;
        }
        for (const fs::path& file : files)
            status = std::max(status, PlayFile(file, parsed, out, err));
    }
    return status;
}

}  // namespace sizeway
