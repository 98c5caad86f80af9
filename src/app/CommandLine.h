#pragma once

// The program's command line (written up in docs/command-line.md).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sizeway {

struct Options {
    bool help = false;
    /// `check-scene FILE`: validate a scene description and exit.
    std::string checkScene;
    /// Run without a window, at a fixed frame time.
    bool headless = false;
    /// Frames to run (headless or in the window); -1 runs until the game or the player quits.
    int frames = -1;
    /// With a window: save the last of `frames` frames as a PNG file here.
    std::string screenshot;
    /// Scene description to load; empty: the default scene in the assets folder.
    std::string scene;
    /// Persistent data directory; empty: the platform's default.
    std::string dataDir;
    /// Seed of the global random source; unset: seeded from the clock.
    std::optional<uint32_t> seed;
    /// Designer overrides "NAME.FIELD=VALUE", applied in order after loading.
    std::vector<std::string> overrides;
    /// The automatic player (idle, perfect, random or script:FILE); empty: a person plays.
    std::string player;
    /// Stop after this many races have ended (won, lost or died); 0: no limit.
    int races = 0;
    /// Where the summary of the run's races is written; empty: nowhere.
    std::string summary;
    /// Leave out the flushes to the disk when saving (the saves stay atomic): for simulation
    /// runs whose data directory is thrown away.
    bool noSync = false;
    /// Headless: where the run's sound is written as a WAV file; empty: nowhere.
    std::string audioOut;
};

/// Reads `args` (without the program name) into `options`; false with `error` set to one line
/// on a fault: an unknown or repeated option, a bad value, options that do not go together, or
/// files the run could never write or would write over its own.
bool ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error);

/// The usage text printed by --help (a fault in the command line prints only its line).
std::string Usage();

}  // namespace sizeway
