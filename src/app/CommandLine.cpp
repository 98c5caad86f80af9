#include "app/CommandLine.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/WholeNumber.h"
#include "app/players/PlayerFactory.h"

namespace sizeway {

namespace {

// A picture needs a window to draw in and a last frame to take.
bool CheckScreenshot(const Options& options, std::string& error) {
    if (options.screenshot.empty()) return true;
    if (options.headless) {
        error = "--screenshot needs the window; leave out --headless";
        return false;
    }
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
    namespace fs = std::filesystem;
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

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A file or directory option given an empty text would silently fall back to its
        // default (the home directory, the shipped scene): refuse it.
        auto path = [&](std::string& out) {
            if (!value(out)) return false;
            if (!out.empty()) return true;
            error = arg + " needs a file or directory name, got an empty text";
            return false;
        };
        std::string text;
        if (arg == "check-scene" && i == 0) {
            if (!path(options.checkScene)) return false;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!value(text)) return false;
            if (!ParseWholeNumber(text, options.frames) || options.frames < 0) {
                error = "--frames expects a whole number of frames, got \"" + text + "\"";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!path(options.screenshot)) return false;
        } else if (arg == "--window-size") {
            if (!value(text)) return false;
            if (!ParseWindowSize(text, options.windowWidth, options.windowHeight)) {
                error = "--window-size expects WIDTHxHEIGHT in pixels (each 64 to 8192), got \"" +
                        text + "\"";
                return false;
            }
        } else if (arg == "--scene") {
            if (!path(options.scene)) return false;
        } else if (arg == "--data-dir") {
            if (!path(options.dataDir)) return false;
        } else if (arg == "--seed") {
            uint32_t seed = 0;
            if (!value(text)) return false;
            if (!ParseWholeNumber(text, seed)) {
                error = "--seed expects a whole number, got \"" + text + "\"";
                return false;
            }
            options.seed = seed;
        } else if (arg == "--set") {
            if (!value(text)) return false;
            options.overrides.push_back(text);
        } else if (arg == "--player") {
            if (!value(options.player)) return false;
            if (!IsAutomaticPlayerName(options.player)) {
                error = std::string("--player expects ") + kAutomaticPlayerNames + ", got \"" +
                        options.player + "\"";
                return false;
            }
        } else if (arg == "--races") {
            if (!value(text)) return false;
            if (!ParseWholeNumber(text, options.races) || options.races < 1) {
                error =
                    "--races expects a whole number of races (at least 1), got \"" + text + "\"";
                return false;
            }
        } else if (arg == "--no-sync") {
            options.noSync = true;
        } else if (arg == "--summary") {
            if (!path(options.summary) || !CheckWritablePath("--summary", options.summary, error))
                return false;
        } else if (arg == "--audio-out") {
            if (!path(options.audioOut) ||
                !CheckWritablePath("--audio-out", options.audioOut, error))
                return false;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    if (options.windowWidth > 0 && options.headless) {
        error = "--window-size needs the window; leave out --headless";
        return false;
    }
    if (!options.audioOut.empty() && !options.headless) {
        error = "--audio-out needs --headless: the window plays its sound on the device";
        return false;
    }
    return CheckScreenshot(options, error);
}

std::string Usage() {
    return "usage: sizeway [options]\n"
           "       sizeway check-scene FILE   validate a scene description (exit 0 or 2)\n"
           "       sizeway report [options]   simulate every level, write a level report\n"
           "                                  (sizeway report --help)\n"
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
           "                      that occurs once; VALUE is JSON or a bare word\n"
           "  --player NAME       an automatic player plays, through the same taps and drags\n"
           "                      as a person (also in the window): idle (never drags),\n"
           "                      perfect (reads the road ahead), novice (the same plan with a\n"
           "                      person's reaction delay and aim; novice:delay=0.5,error=0.08),\n"
           "                      random, or script:FILE (replays timed pointer events;\n"
           "                      docs/automatic-players.md)\n"
           "  --races N           stop after N races have ended (won, lost or died)\n"
           "  --summary FILE      at the end, write the races, coins, saved level and worn hat\n"
           "                      to FILE as JSON\n"
           "  --no-sync           save without waiting for the disk (the saves stay atomic, but a\n"
           "                      power cut may lose the latest); for simulation runs\n"
           "  --audio-out FILE    with --headless: write the run's sound (the mix a player\n"
           "                      would hear, 44,100 Hz stereo) to FILE as a 16-bit WAV\n"
           "  --help              show this text\n";
}

}  // namespace sizeway
