#pragma once

// What a replay file holds, decoded (the format is written up in docs/replays.md): where the run
// began (the program, the scene, the seed, the player, the stored files) and, frame by frame,
// what the game was given (pointer events, screen changes, frame lengths) with the checkpoints
// and race outcomes that say what it did with them. Frames are numbered from 1, the run's first.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Math.h"
#include "core/base/Rect.h"
#include "core/ui/InterfaceInput.h"

namespace sizeway {

/// A pointer event, queued before frame `frame` ran.
struct ReplayPointer {
    long frame = 0;
    InterfaceInput::Kind kind = InterfaceInput::Kind::Down;
    int pointerId = 0;
    Vector2 position;
};

/// The screen the interface lays itself out on, from frame `frame` on.
struct ReplayScreen {
    long frame = 0;
    Vector2 size;
    Rect safeArea;
    float pixelRatio = 1;
};

/// What the game's state was after frame `frame` (GameStateProbe).
struct ReplayCheck {
    long frame = 0;
    std::uint32_t checksum = 0;
    int coins = 0;
    float runnerZ = 0;
};

/// A race that ended in frame `frame`.
struct ReplayRace {
    long frame = 0;
    int level = 0;
    /// "won", "lost" or "died".
    std::string outcome;
    int levelCoins = 0;
};

/// A stretch of frames of one length.
struct ReplayTicks {
    int ticks = 0;
    long count = 0;
};

struct Replay {
    /// BuildId() of the program that recorded it.
    std::string buildId;
    /// The SHA-256 of the scene description, as hexadecimal digits, and its path.
    std::string sceneSha;
    std::string scenePath;
    /// The --set overrides, in order.
    std::vector<std::string> overrides;
    std::uint32_t seed = 0;
    /// The automatic player's name as the command line gave it ("" for a person).
    std::string player;
    /// The data directory's files when the run began: name, bytes.
    std::vector<std::pair<std::string, std::string>> files;

    std::vector<ReplayTicks> ticks;
    std::vector<ReplayPointer> pointers;
    std::vector<ReplayScreen> screens;
    std::vector<ReplayCheck> checks;
    std::vector<ReplayRace> races;

    /// The frames on record.
    long Frames() const;
};

}  // namespace sizeway
