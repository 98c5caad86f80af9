#pragma once

// One race of a level report and what came of it. A task names everything that decides the
// race, its seed included, so the same task gives the same result in any process.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sizeway {

struct RaceTask {
    /// 0-based index of the level in the level list.
    int level = 0;
    /// The bot's starting difficulty, by name.
    std::string botLevel = "Easy";
    /// The automatic player, as --player names it.
    std::string player = "perfect";
    /// The run's number among the runs of this level, difficulty and player.
    int run = 0;
    /// The seed of the race's random source.
    uint32_t seed = 1;
};

/// How one runner's race ended.
struct RunnerResult {
    /// Player: "won", "lost", "died" or "stuck" (no outcome within the time allowed).
    /// Bot: "finished", "died" or "running".
    std::string outcome;
    /// Real seconds from the start to the outcome.
    double seconds = 0;
    /// Where a fall happened: the kind of the last obstacle the runner touched and the distance
    /// from the start (road units) at which it touched it; empty and -1 without a fall.
    std::string deathKind;
    double deathAt = -1;
};

struct RaceResult {
    RunnerResult player;
    RunnerResult bot;
    /// The bot's difficulty at the start of the race and at the end of the bot's race.
    std::string botStart;
    std::string botEnd;
    /// How often the bot's "Harder" and "Easier" decisions fired in the race.
    int harder = 0;
    int easier = 0;
    /// Twin parts laid on each road and the bot's twin parts linked to the player's.
    int twinsPlayer = 0;
    int twinsBot = 0;
    int twinsLinked = 0;
    /// A fault that kept the race from running; empty when it ran.
    std::string error;
};

nlohmann::json ToJson(const RaceResult& result);
RaceResult RaceResultFromJson(const nlohmann::json& json);

}  // namespace sizeway
