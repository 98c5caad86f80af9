#pragma once

// What people's own races say beside the automatic players': the replays of a folder (or of an
// exported archive) played back on the report's scene, and per level the attempts, the wins,
// the win rate and the attempts per win, the race time, where people die (the kind of the
// obstacle and the distance along the road, as for the players, and a strip of the level's
// length cut in kStripCells cells) and the novice player's predicted win rate beside the
// observed one, with the gap per level and its mean.
//
// A replay is played whatever build or scene recorded it: the outcomes are the recorded ones;
// the race time and the place of a death are the playback's, so they are known for the races
// up to the first frame that differs (a replay of another build or scene may differ at once),
// and the races after it count without them.

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/report/LevelFacts.h"

namespace sizeway {

class ReplayFigures {
  public:
    /// The cells of a level's strip of deaths, start to finish.
    static constexpr int kStripCells = 20;

    /// One race of a person, as its replay and its playback tell it.
    struct Race {
        /// The level number shown and "won", "lost" or "died".
        int level = 0;
        std::string outcome;
        /// Seconds from the start to the outcome; -1 when the playback did not reach it.
        double seconds = -1;
        /// Where a death happened: the obstacle's kind ("road" without one) and the distance
        /// from the start (road units); empty and -1 when not died or not known.
        std::string deathKind;
        double deathAt = -1;
    };

    /// What the replays of a path hold.
    struct People {
        std::vector<Race> races;
        /// One line per replay that could not be read or played.
        std::vector<std::string> skipped;
        /// The replays played, those of them that reproduced to the end, and the automatic
        /// players' replays left out (the report races those players itself).
        std::size_t replays = 0;
        std::size_t reproduced = 0;
        std::size_t automatic = 0;
    };

    /// The races of every replay at `path` (a folder of replays, a replay or an archive),
    /// played on the scene at `scenePath`. False with `error` set when `path` holds no replay
    /// at all.
    static bool Gather(const std::string& path, const std::string& scenePath, People& people,
                       std::string& error);

    /// The report's section (report.json's "replays") from `people`; `report` is the report
    /// built so far, whose novice player gives the predicted win rates.
    static nlohmann::ordered_json Build(const std::string& path, const People& people,
                                        const std::vector<LevelFacts>& levels,
                                        const nlohmann::ordered_json& report);

    /// The section as Markdown and as HTML (a table and a strip of deaths per level).
    static std::string Markdown(const nlohmann::ordered_json& section);
    static std::string Html(const nlohmann::ordered_json& section);
};

}  // namespace sizeway
