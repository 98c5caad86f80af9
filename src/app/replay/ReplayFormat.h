#pragma once

// The bytes of a replay file (docs/replays.md). A file is the head, then one race block per race
// that ended, appended as it ends, so a run that is cut off keeps every race before the cut.
// Frame lengths come in runs, pointer positions as differences from the previous event's; from
// version 2 on the head and each block are packed (TextPacker, BlockPacker), so that a
// 30-second race takes a few hundred bytes, and under 2 KB with a finger that moves every frame
// at 60 a second. Version 1 files are still read, and mean what they meant.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/replay/Replay.h"

namespace sizeway {

class ReplayFormat {
  public:
    /// The first bytes of every replay file, then the version byte.
    static constexpr std::string_view kMagic = "SZRP";
    /// The version written, and the first one still read.
    static constexpr std::uint8_t kVersion = 2;
    static constexpr std::uint8_t kFirstVersion = 1;
    /// The largest replay file that is read.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
    /// The most frames a replay may hold (about three days at 60 a second).
    static constexpr long kMaxFrames = 1L << 24;
    /// The most bytes the packed parts of one file may unpack to.
    static constexpr std::size_t kMaxPlainBytes = std::size_t{64} << 20;

    /// The head of the file in `version`: everything of `replay` before its frames.
    static std::string Head(const Replay& replay, std::uint8_t version = kVersion);
    /// The whole file of `replay` in `version`; in the newest, the bytes its recording wrote.
    static std::string Write(const Replay& replay, std::uint8_t version = kVersion);
    /// Decodes a whole file into `replay`; false with `error` set to where and what is wrong.
    static bool Read(std::string_view bytes, Replay& replay, std::string& error);

    // The tokens of a race block; see docs/replays.md.
    static constexpr std::uint8_t kHeadMark = 'H';
    static constexpr std::uint8_t kBlockMark = 'R';
    /// Version 2: the head and a race block packed (its plain size, packed length, code).
    static constexpr std::uint8_t kPackedHeadMark = 'h';
    static constexpr std::uint8_t kPackedBlockMark = 'P';
    static constexpr std::uint8_t kFrames = 'f';
    static constexpr std::uint8_t kScreen = 's';
    static constexpr std::uint8_t kCheck = 'c';
    static constexpr std::uint8_t kRaceEnd = 'r';
    /// A pointer event: kPointer + kind × 16 + pointer (15: the pointer's number follows).
    static constexpr std::uint8_t kPointer = 0x40;
};

}  // namespace sizeway
