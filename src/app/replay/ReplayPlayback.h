#pragma once

// Plays a replay headless, as fast as the game runs: a fresh data directory holding the files the
// run began with, the same scene and overrides, the same seed, and each frame given its recorded
// pointer events, screen and length. The game's state is checked at every recorded checkpoint
// and each race's outcome against the recorded one; the first difference ends the playback.
// An automatic player's run plays that player beside it, its own events thrown away, so that
// what it draws from the random source is drawn again.

#include <functional>
#include <iosfwd>
#include <string>

#include "app/replay/Replay.h"

namespace sizeway {

struct PlaybackResult {
    /// False when the replay could not be played at all (its scene was refused); `error` says why.
    bool played = false;
    std::string error;
    /// Whether every checkpoint and outcome came out as recorded.
    bool reproduced = false;
    /// The frames played.
    long frames = 0;
    /// The first frame that differed (0 for none) and what was recorded and replayed there.
    long divergentFrame = 0;
    std::string recorded;
    std::string replayed;
};

class RaceRecorder;
class Scene;

/// Looks at the game after each frame played: the scene and the races that have ended so far.
/// It only looks: what it does to the scene is not the replay's.
using PlaybackWatch = std::function<void(Scene& scene, const RaceRecorder& races)>;

/// Plays `replay` on the scene at `scenePath`; the scene's faults go to `err`. `watch`, when
/// given, is called after every frame.
PlaybackResult PlayReplay(const Replay& replay, const std::string& scenePath, std::ostream& err,
                          const PlaybackWatch& watch = {});

}  // namespace sizeway
