#pragma once

// Keeps the record of the races of a run from the game's own channels: a race begins when the
// game controller raises onStartGame and ends at the first of the player's runner's onPlayerWin
// ("won"), onPlayerLose ("lost") and onPlayerDead ("died") after that (a fall raises
// onPlayerDead again when the runner is declared dead; that second raise belongs to a race that
// has already ended). Each race keeps the level number shown and the level's name when it began,
// its length in real seconds and the coins the runner picked up in it. After `raceLimit` races
// the recorder asks the scene to quit, which ends the run after that frame.
//
// Each race also keeps the bot's side of it: the bot's race ends at the first of its runner's
// onLevelComplete ("finished") and onPlayerDead ("died"), which may come before or after the
// player's outcome; until then, and when the level is cleared or the run ends first, it is
// "running", with the seconds up to the player's outcome. The bot's difficulty is read at the
// start and at the end of its race.
//
// The summary is one JSON object:
//   {"races": [{"level", "name", "outcome", "seconds", "levelCoins",
//               "bot": {"outcome", "seconds", "startLevel", "endLevel"} or null}, ...],
//    "coins": <the player record's total>, "savedLevel": <its level index>,
//    "wornHat": <its hat>}

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/object/EventChannel.h"
#include "core/object/Handle.h"
#include "flow/GameMaster.h"

namespace sizeway {

class Scene;

struct BotRaceRecord {
    /// "finished", "died" or "running".
    std::string outcome = "running";
    /// Real seconds from the start to the bot's outcome (to the player's while it runs).
    double seconds = 0;
    /// The bot's difficulty when the race began and when its race ended (or was last seen).
    std::string startLevel;
    std::string endLevel;
};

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
    /// Whether the scene has a bot to race against; `bot` is meaningful only then.
    bool hasBot = false;
    BotRaceRecord bot;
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
    /// Whether the bot of the current or last race is still on its way (false without a bot).
    bool BotRacing() const { return botRacing_; }
    /// The summary object (see the header comment).
    nlohmann::ordered_json Summary() const;
    /// Writes the summary to `path`; false with `error` set when it cannot be written.
    bool WriteSummary(const std::string& path, std::string& error) const;

  private:
    /// The summary without its races (an empty list in their place).
    nlohmann::ordered_json Totals() const;
    void RaceStarted();
    void RaceEnded(const char* outcome);
    void Collected(CollectableItem* item);
    void BotEnded(const char* outcome);
    std::string BotLevelNow() const;
    double Seconds() const;

    Scene& scene_;
    int raceLimit_;
    Handle<GameMaster> gameMaster_;
    Handle<HumanPlayer> human_;
    Handle<PlayerData> playerData_;
    Handle<BotPlayer> bot_;
    bool watching_ = false;
    bool racing_ = false;
    bool botRacing_ = false;
    RaceRecord current_;
    double startedAt_ = 0;
    std::vector<RaceRecord> races_;
    ListenerId started_ = 0, won_ = 0, lost_ = 0, died_ = 0, collected_ = 0;
    ListenerId botFinished_ = 0, botDied_ = 0;
};

}  // namespace sizeway
