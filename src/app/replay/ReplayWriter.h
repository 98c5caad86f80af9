#pragma once

// Encodes a run's frames into race blocks (ReplayFormat) as they come, into memory reserved
// up front: a racing frame appends a few bytes and allocates nothing. Frames of one length with
// nothing between them are kept as one run until something else comes. The block is packed
// (BlockPacker) when its race ends.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/replay/Replay.h"

namespace sizeway {

class ReplayWriter {
  public:
    /// Bytes reserved for a block: a few minutes of a busy finger.
    static constexpr std::size_t kReservedBytes = 64 * 1024;

    ReplayWriter();

    /// A pointer event queued before the coming frame.
    void Pointer(InterfaceInput::Kind kind, int pointerId, Vector2 position);
    /// The screen of the coming frame and the ones after it.
    void Screen(Vector2 size, Rect safeArea, float pixelRatio);
    /// A frame of `ticks` has run.
    void Frame(int ticks);
    /// The state after the last frame.
    void Check(std::uint32_t checksum, int coins, float runnerZ);
    /// A race ended in the last frame; ends the block, which Block() then holds whole.
    void RaceEnd(int level, std::string_view outcome, int levelCoins);
    /// The last block ended by RaceEnd as the newest version writes it, packed (plain, as
    /// PlainBlock, should its tokens not pack exactly); the next token starts anew.
    std::string_view Block() const { return packed_; }
    /// The same block plain, as version 1 writes it, mark and length included.
    std::string_view PlainBlock() const { return block_; }

  private:
    void Flush();
    void Byte(std::uint8_t value) { body_.push_back(static_cast<char>(value)); }
    void Varint(std::uint64_t value);
    void Float(float value);
    void Coordinate(float value, float& previous);

    std::string body_;
    std::string block_;
    std::string packed_;
    int runTicks_ = 0;
    long runCount_ = 0;
    float lastX_ = 0, lastY_ = 0;
};

/// The code of a race's outcome in a block ("won" 0, "lost" 1, "died" 2), or 3 for another.
std::uint8_t OutcomeCode(std::string_view outcome);
/// The outcome of a code; "" for none.
std::string_view OutcomeName(std::uint8_t code);

}  // namespace sizeway
