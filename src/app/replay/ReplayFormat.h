#pragma once

// The bytes of a replay file (docs/replays.md). A file is the head, then one race block per race
// that ended, appended as it ends, so a run that is cut off keeps every race before the cut.
// Frame lengths come in runs, pointer positions as differences from the previous event's, so
// a 30-second race at 60 frames a second takes well under 2 KB.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/replay/Replay.h"

namespace sizeway {

class ReplayFormat {
  public:
    /// The first bytes of every replay file, then the version byte.
    static constexpr std::string_view kMagic = "SZRP";
    static constexpr std::uint8_t kVersion = 1;
    /// The largest replay file that is read.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
    /// The most frames a replay may hold (about three days at 60 a second).
    static constexpr long kMaxFrames = 1L << 24;

    /// The head of the file: everything of `replay` before its frames.
    static std::string Head(const Replay& replay);
    /// The whole file of `replay`, the bytes its recording wrote.
    static std::string Write(const Replay& replay);
    /// Decodes a whole file into `replay`; false with `error` set to where and what is wrong.
    static bool Read(std::string_view bytes, Replay& replay, std::string& error);

    // The tokens of a race block; see docs/replays.md.
    static constexpr std::uint8_t kHeadMark = 'H';
    static constexpr std::uint8_t kBlockMark = 'R';
    static constexpr std::uint8_t kFrames = 'f';
    static constexpr std::uint8_t kScreen = 's';
    static constexpr std::uint8_t kCheck = 'c';
    static constexpr std::uint8_t kRaceEnd = 'r';
    /// A pointer event: kPointer + kind × 16 + pointer (15: the pointer's number follows).
    static constexpr std::uint8_t kPointer = 0x40;
};

}  // namespace sizeway
