#pragma once

// The options of `sizeway tune` (written up in docs/level-report.md).

#include <cstdint>
#include <string>
#include <vector>

namespace sizeway {

struct TuneOptions {
    bool help = false;
    /// Scene description tuned; empty: the default scene.
    std::string scene;
    /// The content's tables the patch is written against.
    std::string content = "tools/scene/content.py";
    /// The section put into a level to make it easier: one on which the bot dawdles.
    std::string gentle = "Gentle Start";
    /// Members of the population, and races per member and per setting (the perfect player
    /// races as many).
    int population = 16;
    int runs = 4;
    uint32_t seed = 1;
    /// Races run at once; 0: one per core.
    int jobs = 0;
    /// First and last level number tuned (1-based); 0 as the last: to the end of the list.
    int firstLevel = 1;
    int lastLevel = 0;
    /// Where tune.json, tune.md and content.patch go.
    std::string out = "tune";
    /// Whether a line per level tuned is written.
    bool progress = true;
};

/// Reads the arguments after "tune" into `options`; false with `error` set on a fault.
bool ParseTuneCommandLine(const std::vector<std::string>& args, TuneOptions& options,
                          std::string& error);

/// The usage text of the tune command.
std::string TuneUsage();

}  // namespace sizeway
