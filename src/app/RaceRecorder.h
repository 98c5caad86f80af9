#pragma once

// Keeps the record of the races of a run from the game's own channels: a race begins when the
// game controller raises onStartGame and ends at the first of the player's runner's onPlayerWin
// ("won"), onPlayerLose ("lost") and onPlayerDead ("died") after that (a fall raises
// onPlayerDead again when the runner is declared dead; that second raise belongs to a race that
// has already ended). Each race keeps the level number shown and the level's name when it began,
// its length in real seconds and the coins the runner picked up in it. After `raceLimit` races
// the recorder asks the scene to quit, which ends the run after that frame.
//
// The summary is one JSON object:
//   {"races": [{"level", "name", "outcome", "seconds", "levelCoins"}, ...],
//    "coins": <the player record's total>, "savedLevel": <its level index>,
//    "wornHat": <its hat>}

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/EventChannel.h"
#include "core/Handle.h"
#include "flow/GameMaster.h"

namespace sizeway {

class Scene;

struct RaceRecord {
    /// The level number shown (1 for the first level).
    int level = 0;
    /// The level's name.
    std::string name;
    /// "won", "lost" or "died".
    std::string outcome;
    /// Real seconds from the start to the outcome.
    double seconds = 0;
    /// Coins the runner picked up in the race.
    int levelCoins = 0;
};

class RaceRecorder {
  public:
    /// Watches the game of `scene` when it has a game controller; 0 races: no limit.
    RaceRecorder(Scene& scene, int raceLimit);
    ~RaceRecorder();
    RaceRecorder(const RaceRecorder&) = delete;
    RaceRecorder& operator=(const RaceRecorder&) = delete;

    /// Whether the scene has a game controller with a runner to watch.
    bool Watching() const { return watching_; }
    /// The races that have ended, in order.
    const std::vector<RaceRecord>& Races() const { return races_; }
    /// Whether a race has begun and not ended.
    bool Racing() const { return racing_; }
    /// The summary object (see the header comment).
    nlohmann::ordered_json Summary() const;
    /// Writes the summary to `path`; false with `error` set when it cannot be written.
    bool WriteSummary(const std::string& path, std::string& error) const;

  private:
    void RaceStarted();
    void RaceEnded(const char* outcome);
    void Collected(CollectableItem* item);

    Scene& scene_;
    int raceLimit_;
    Handle<GameMaster> gameMaster_;
    Handle<HumanPlayer> human_;
    Handle<PlayerData> playerData_;
    bool watching_ = false;
    bool racing_ = false;
    RaceRecord current_;
    double startedAt_ = 0;
    std::vector<RaceRecord> races_;
    ListenerId started_ = 0, won_ = 0, lost_ = 0, died_ = 0, collected_ = 0;
};

}  // namespace sizeway
