#pragma once

// Plays a replay headless, as fast as the game runs: a fresh data directory holding the files the
// run began with, the same scene and overrides, the same seed, and each frame given its recorded
// pointer events, screen and length. The game's state is checked at every recorded checkpoint
// and each race's outcome against the recorded one; the first difference ends the playback.
// An automatic player's run plays that player beside it, its own events thrown away, so that
// what it draws from the random source is drawn again.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/replay/Replay.h"
#include "platform/FrontEnd.h"

namespace sizeway {

struct PlaybackResult {
    /// False when the replay could not be played at all (its scene was refused); `error` says why.
    bool played = false;
    std::string error;
    /// Whether every checkpoint and outcome came out as recorded.
    bool reproduced = false;
    /// The frames played.
    long frames = 0;
    /// Whether the playback was stopped before the recording's end on purpose: at the picture's
    /// frame, or its window was closed.
    bool stopped = false;
    /// The first frame that differed (0 for none) and what was recorded and replayed there.
    long divergentFrame = 0;
    std::string recorded;
    std::string replayed;
};

class RaceRecorder;

/// Looks at the game after each frame played: the scene and the races that have ended so far.
/// It only looks: what it does to the scene is not the replay's.
using PlaybackWatch = std::function<void(Scene& scene, const RaceRecorder& races)>;

/// Makes a window (not yet open) of `size` window units; null with `error` set when there is
/// none.
using WindowMaker = std::function<std::unique_ptr<FrontEnd>(Vector2 size, std::string& error)>;

/// How a playback is shown: headless by default, or in a window, at the recording's own pace
/// (' ' pauses and goes on, '.' steps a frame), with a picture of one frame.
struct PlaybackView {
    /// The window to show it in; empty: headless.
    WindowMaker makeWindow;
    /// Whether the frames follow the recording's clock (else as fast as the window draws).
    bool realTime = false;
    /// The frame after which the picture (PNG) is saved to `picture` and the playback stops;
    /// 0: none.
    long pictureAt = 0;
    std::string picture;
};

/// Plays `replay` on the scene at `scenePath`; the scene's faults go to `err`. `watch`, when
/// given, is called after every frame.
PlaybackResult PlayReplay(const Replay& replay, const std::string& scenePath, std::ostream& err,
                          const PlaybackWatch& watch = {}, const PlaybackView& view = {});

}  // namespace sizeway
