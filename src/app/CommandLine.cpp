#include "app/CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "app/players/PlayerFactory.h"
#include "app/run/GameTurn.h"
#include "app/run/WholeNumber.h"
#include "core/audio/AudioClip.h"
#include "core/audio/WavFileWriter.h"
#include "core/io/Storage.h"

namespace sizeway {

namespace {

namespace fs = std::filesystem;

// What --races counts a race as when it sizes the run's sound: the shipped levels' races last
// 17 to 31 s, the windows between them included.
constexpr int kSoundSecondsPerRace = 30;

// A picture needs a window to draw in and a last frame to take.
bool CheckScreenshot(const Options& options, std::string& error) {
    if (options.screenshot.empty()) return true;
    if (options.headless) {
        error = "--screenshot needs the window; leave out --headless";
        return false;
    }
    // The parser lets `--frames 0` through, so a picture asked for with it is refused here, just
    // as a negative count is refused earlier.
    if (options.frames < 1) {
        error = "--screenshot needs --frames N (at least 1): the picture is the last frame";
        return false;
    }
    return true;
}

// The summary and the sound are written when the run ends; a place they can never be written
// to is refused now, not after the whole run. A disk that fills during the run is still reported at
// the end.
bool CheckWritablePath(const std::string& option, const std::string& path, std::string& error) {
    std::error_code ec;
    const fs::path file(path);
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) {
            error = option + " " + path + ": is a directory; name a file";
            return false;
        }
        if (::access(file.c_str(), W_OK) != 0) {
            error = option + " " + path + ": cannot be written";
            return false;
        }
        return true;
    }
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, ec)) {
        error = option + " " + path + ": no directory " + folder.string() + " to write it in";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        error = option + " " + path + ": cannot be written in " + folder.string();
        return false;
    }
    return true;
}

// A run without a player has no one to press PLAY: headless, its races would never begin.
bool CheckRacesHaveAPlayer(const Options& options, std::string& error) {
    if (!options.headless || options.races == 0 || !options.player.empty()) return true;
    error =
        "--races needs --player in a headless run: no one else presses PLAY, so no race "
        "would ever end";
    return false;
}

// "6 h 45 min" for a span of seconds.
std::string HoursAndMinutes(uint64_t seconds) {
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min";
}

// A WAV file's sizes are 32-bit: a run asked to make more sound than one file holds is refused
// now, not found out hours into it. --frames bounds the run exactly (the races may end it
// sooner); --races alone is sized at kSoundSecondsPerRace a race, and a run whose races last
// longer still stops its sound file at the limit, with the summary written.
bool CheckSoundLength(const Options& options, std::string& error) {
    if (options.audioOut.empty()) return true;
    const double soundPerFrame = static_cast<double>(GameTurn::kFixedFrame) * kAudioSampleRate;
    const uint64_t maxSound = WavFileWriter::MaxFrames(2);
    const auto maxFrames = static_cast<uint64_t>(static_cast<double>(maxSound) / soundPerFrame);
    const std::string most = HoursAndMinutes(maxSound / kAudioSampleRate);
    const std::string prefix = "--audio-out " + options.audioOut + ": ";
    if (options.frames >= 0) {
        if (static_cast<uint64_t>(options.frames) <= maxFrames) return true;
        error = prefix + std::to_string(options.frames) +
                " frames make more sound than one WAV file holds (at most " +
                std::to_string(maxFrames) + " frames, " + most + ")";
        return false;
    }
    const uint64_t maxRaces = maxFrames / (kSoundSecondsPerRace * 60);
    if (static_cast<uint64_t>(options.races) <= maxRaces) return true;
    error = prefix + std::to_string(options.races) + " races of about " +
            std::to_string(kSoundSecondsPerRace) +
            " s make more sound than one WAV file holds (at most " + std::to_string(maxRaces) +
            " races, " + most + "); give --frames to bound the run instead";
    return false;
}

// The path as the system will find it: absolute, the links and dots of the part that exists
// resolved, so that two spellings of one file compare equal.
fs::path Resolved(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    if (ec) resolved = absolute.lexically_normal();
    if (resolved.has_relative_path() && resolved.filename().empty()) {
        resolved = resolved.parent_path();
    }
    return resolved;
}

// True when `file` is `directory` or anything below it.
bool IsWithin(const fs::path& file, const fs::path& directory) {
    return std::mismatch(directory.begin(), directory.end(), file.begin(), file.end()).first ==
           directory.end();
}

struct NamedPath {
    const char* option;
    std::string path;
};

// The files the run writes at its end.
std::vector<NamedPath> FilesWritten(const Options& options) {
    std::vector<NamedPath> files;
    for (const NamedPath& file :
         {NamedPath{"--summary", options.summary}, NamedPath{"--audio-out", options.audioOut},
          NamedPath{"--screenshot", options.screenshot}}) {
        if (!file.path.empty()) files.push_back(file);
    }
    return files;
}

// The files the run reads besides the data directory's.
std::vector<NamedPath> FilesRead(const Options& options) {
    constexpr std::string_view kScript = "script:";
    std::vector<NamedPath> files;
    if (!options.scene.empty()) files.push_back({"--scene", options.scene});
    if (options.player.rfind(kScript, 0) == 0) {
        files.push_back({"--player", options.player.substr(kScript.size())});
    }
    return files;
}

// What the run writes at its end must not overwrite what it wrote or read before: another of
// its own files, the scene or script it reads, or the data directory's files (the save, the
// preferences), which the game writes itself.
bool CheckFilesApart(const Options& options, std::string& error) {
    const std::vector<NamedPath> written = FilesWritten(options);
    const std::vector<NamedPath> read = FilesRead(options);
    const std::string dataDir =
        options.dataDir.empty() ? DefaultDataDirectory().string() : options.dataDir;
    const fs::path data = Resolved(dataDir);
    for (auto output = written.begin(); output != written.end(); ++output) {
        const fs::path file = Resolved(output->path);
        const std::string named = std::string(output->option) + " " + output->path;
        for (auto other = output + 1; other != written.end(); ++other) {
            if (file != Resolved(other->path)) continue;
            error = named + " and " + other->option + " " + other->path +
                    " name the same file; give each its own";
            return false;
        }
        for (const NamedPath& input : read) {
            if (file != Resolved(input.path)) continue;
            error = named + ": is a file the run reads (" + input.option + "); write it elsewhere";
            return false;
        }
        if (IsWithin(file, data)) {
            error = named + ": is inside the data directory " + dataDir +
                    ", whose files the game writes itself; write it elsewhere";
            return false;
        }
    }
    return true;
}

// The checks that need the whole command line.
bool CheckTogether(const Options& options, std::string& error) {
    if (!options.audioOut.empty() && !options.headless) {
        error = "--audio-out needs --headless: the window plays its sound on the device";
        return false;
    }
    if (options.windowWidth > 0 && options.headless) {
        error = "--window-size needs the window; leave out --headless";
        return false;
    }
    return CheckScreenshot(options, error) && CheckRacesHaveAPlayer(options, error) &&
           CheckSoundLength(options, error) && CheckFilesApart(options, error);
}

// "WIDTHxHEIGHT", each side a whole number of pixels a window can have.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseWholeNumber(text.substr(0, x), width) ||
        !ParseWholeNumber(text.substr(x + 1), height))
        return false;
    auto fits = [](int side) { return side >= 64 && side <= 8192; };
    return fits(width) && fits(height);
}

// The command line as the parser walks it: the option at hand and the values after it.
struct ArgumentWalk {
    const std::vector<std::string>& args;
    std::string& error;
    std::size_t at = 0;

    const std::string& Arg() const { return args[at]; }

    // The next argument, taken as the value of the option at hand.
    bool Value(std::string& out) {
        if (at + 1 >= args.size()) {
            error = Arg() + " needs a value";
            return false;
        }
        out = args[++at];
        return true;
    }

    // A file or directory option given an empty text would silently fall back to its default
    // (the home directory, the shipped scene): refuse it.
    bool Path(std::string& out) {
        if (!Value(out)) return false;
        if (!out.empty()) return true;
        error = args[at - 1] + " needs a file or directory name, got an empty text";
        return false;
    }

    // A value that must be a whole number no smaller than `least`; `expects` is what the
    // refusal says the option wants.
    bool Count(int& out, int least, const std::string& expects) {
        std::string text;
        if (!Value(text)) return false;
        if (ParseWholeNumber(text, out) && out >= least) return true;
        error = args[at - 1] + " expects " + expects + ", got \"" + text + "\"";
        return false;
    }
};

// It checks the file as it is: an option would be taken for something it does not do.
bool ParseCheckScene(ArgumentWalk& walk, Options& options) {
    if (!walk.Path(options.checkScene)) return false;
    if (walk.at + 1 >= walk.args.size()) return true;
    walk.error =
        "check-scene takes one FILE and nothing else, got \"" + walk.args[walk.at + 1] + "\"";
    return false;
}

bool ParseWindowSizeOption(ArgumentWalk& walk, Options& options) {
    std::string text;
    if (!walk.Value(text)) return false;
    if (ParseWindowSize(text, options.windowWidth, options.windowHeight)) return true;
    walk.error =
        "--window-size expects WIDTHxHEIGHT in pixels (each 64 to 8192), got \"" + text + "\"";
    return false;
}

bool ParseSeed(ArgumentWalk& walk, Options& options) {
    std::string text;
    if (!walk.Value(text)) return false;
    uint32_t seed = 0;
    if (!ParseWholeNumber(text, seed)) {
        walk.error = "--seed expects a whole number, got \"" + text + "\"";
        return false;
    }
    options.seed = seed;
    return true;
}

bool ParsePlayer(ArgumentWalk& walk, Options& options) {
    if (!walk.Value(options.player)) return false;
    if (IsAutomaticPlayerName(options.player)) return true;
    walk.error = std::string("--player expects ") + kAutomaticPlayerNames + ", got \"" +
                 options.player + "\"";
    return false;
}

// A switch: it takes no value.
template <bool Options::*Field>
bool ParseSwitch(ArgumentWalk&, Options& options) {
    options.*Field = true;
    return true;
}

template <std::string Options::*Field>
bool ParsePath(ArgumentWalk& walk, Options& options) {
    return walk.Path(options.*Field);
}

// A file the run writes: named, and in a place it can be written to.
template <std::string Options::*Field>
bool ParseOutputPath(ArgumentWalk& walk, Options& options) {
    const std::string option = walk.Arg();
    return walk.Path(options.*Field) && CheckWritablePath(option, options.*Field, walk.error);
}

bool ParseFrames(ArgumentWalk& walk, Options& options) {
    return walk.Count(options.frames, 0, "a whole number of frames");
}

bool ParseRaces(ArgumentWalk& walk, Options& options) {
    return walk.Count(options.races, 1, "a whole number of races (at least 1)");
}

bool ParseOverride(ArgumentWalk& walk, Options& options) {
    std::string text;
    if (!walk.Value(text)) return false;
    options.overrides.push_back(text);
    return true;
}

using OptionParser = bool (*)(ArgumentWalk&, Options&);

struct OptionRow {
    std::string_view name;
    OptionParser parse;
};

// Every option of a run, with what reads it (check-scene is a command, not an option).
constexpr OptionRow kOptionRows[] = {
    {"--help", ParseSwitch<&Options::help>},
    {"-h", ParseSwitch<&Options::help>},
    {"--headless", ParseSwitch<&Options::headless>},
    {"--frames", ParseFrames},
    {"--screenshot", ParsePath<&Options::screenshot>},
    {"--window-size", ParseWindowSizeOption},
    {"--scene", ParsePath<&Options::scene>},
    {"--data-dir", ParsePath<&Options::dataDir>},
    {"--seed", ParseSeed},
    {"--set", ParseOverride},
    {"--player", ParsePlayer},
    {"--races", ParseRaces},
    {"--no-sync", ParseSwitch<&Options::noSync>},
    {"--summary", ParseOutputPath<&Options::summary>},
    {"--audio-out", ParseOutputPath<&Options::audioOut>},
};

// Reads the option at hand and its value.
bool ParseOption(ArgumentWalk& walk, Options& options) {
    if (walk.Arg() == "check-scene" && walk.at == 0) return ParseCheckScene(walk, options);
    for (const OptionRow& row : kOptionRows) {
        if (walk.Arg() == row.name) return row.parse(walk, options);
    }
    walk.error = "unknown option \"" + walk.Arg() + "\"";
    return false;
}

// Every option but --set is given once: a second one would silently win over the first.
bool NoteGivenOnce(const std::string& arg, std::set<std::string>& given, std::string& error) {
    const std::string name = arg == "-h" ? "--help" : arg;
    if (name == "--set" || given.insert(name).second) return true;
    error = name + " is given twice; give it once";
    return false;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error) {
    std::set<std::string> given;
    for (ArgumentWalk walk{args, error}; walk.at < args.size(); ++walk.at) {
        if (!NoteGivenOnce(walk.Arg(), given, error) || !ParseOption(walk, options)) return false;
    }
    return CheckTogether(options, error);
}

namespace {

// The program's commands, then the options of a run of the game.
constexpr const char* kUsageCommands =
    "usage: sizeway [options]\n"
    "       sizeway check-scene FILE   validate a scene description (exit 0 or 2)\n"
    "       sizeway report [options]   simulate every level, write a level report\n"
    "                                  (sizeway report --help)\n"
    "       sizeway tune [options]     make the levels under the difficulty curve\n"
    "                                  easier, write a patch of the level table\n"
    "                                  (sizeway tune --help)\n"
    "       sizeway replay [--force] [--scene FILE] [--window]\n"
    "                      [--screenshot-at FRAME --screenshot FILE] FILE|DIR...\n"
    "                                  play kept replays headless (or in a window at\n"
    "                                  their pace: space holds, '.' steps a frame);\n"
    "                                  say per file \"reproduced\" or the first frame\n"
    "                                  that differs\n";

constexpr const char* kUsageOptions =
    "  --headless          run without a window, at a fixed 1/60 s frame time\n"
    "  --frames N          stop after N frames (a window run then gives every frame\n"
    "                      1/60 s, as a headless run does)\n"
    "  --screenshot FILE   with --frames: save the window's last frame as a PNG file\n"
    "  --window-size WxH   the window's size in pixels (default: 720x1280, or less to fit\n"
    "                      the display)\n"
    "  --scene FILE        scene description to load (default: assets/scene.json)\n"
    "  --data-dir DIR      where progress is kept (default: $XDG_DATA_HOME/sizeway)\n"
    "  --seed N            seed the random source, for reproducible runs\n"
    "  --set NAME.FIELD=VALUE\n"
    "                      override a field of a scene object or of a component type\n"
    "                      that occurs once; VALUE is JSON or a bare word; may be\n"
    "                      repeated (every other option is given once)\n"
    "  --player NAME       an automatic player plays, through the same taps and drags\n"
    "                      as a person (also in the window): idle (never drags),\n"
    "                      perfect (reads the road ahead), novice (the same plan with a\n"
    "                      person's reaction delay and aim; novice:delay=0.5,error=0.08),\n"
    "                      random, or script:FILE (replays timed pointer events;\n"
    "                      docs/automatic-players.md)\n"
    "  --races N           stop after N races have ended (won, lost or died); a\n"
    "                      headless run needs --player to start them\n"
    "  --summary FILE      at the end, write the races, coins, saved level and worn hat\n"
    "                      to FILE as JSON\n"
    "  --no-sync           save without waiting for the disk (the saves stay atomic, but a\n"
    "                      power cut may lose the latest); for simulation runs\n"
    "  --audio-out FILE    with --headless: write the run's sound (the mix a player\n"
    "                      would hear, 44,100 Hz stereo) to FILE as a 16-bit WAV, as it\n"
    "                      is made; at most 6 h 45 min (1460873 frames, 811 races)\n"
    "  --help              show this text\n"
    "The files a run writes (--summary, --audio-out, --screenshot) must differ from each\n"
    "other, from the files it reads and from everything in the data directory.\n";

}  // namespace

std::string Usage() {
    return std::string(kUsageCommands) + kUsageOptions;
}

}  // namespace sizeway
