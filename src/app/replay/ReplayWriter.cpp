/*
 * Frame only counts, while the other token writers flush the pending run of equal frames first, so
 * tokens stand in the body in the order things happened. RaceEnd closes the body: it keeps a plain
 * copy behind a mark and length, packs the body if it can, then empties it and sets the last
 * pointer position back to 0, 0. Coordinates in the next block therefore never depend on this one.
 */
#include "app/replay/ReplayWriter.h"

#include <cmath>
#include <cstring>

#include "app/replay/BlockPacker.h"
#include "app/replay/ReplayFormat.h"

namespace sizeway {

std::uint8_t OutcomeCode(std::string_view outcome) {
    if (outcome == "won") return 0;
    if (outcome == "lost") return 1;
    if (outcome == "died") return 2;
    return 3;
}

std::string_view OutcomeName(std::uint8_t code) {
    // The order must match the numbers in OutcomeCode. Code 3 stands for every other outcome, so
    // its text is lost and comes back empty.
    constexpr std::string_view kNames[] = {"won", "lost", "died"};
    return code < 3 ? kNames[code] : std::string_view();
}

ReplayWriter::ReplayWriter() {
    body_.reserve(kReservedBytes);
    // The 16 bytes more leave room for the mark and the body's length, at most 1 + 10 bytes.
    block_.reserve(kReservedBytes + 16);
}

// Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes 0xAC
// 0x02, and 0 still takes one byte.
void ReplayWriter::Varint(std::uint64_t value) {
    while (value >= 0x80) {
        Byte(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    Byte(static_cast<std::uint8_t>(value));
}

void ReplayWriter::Float(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// A whole pixel is its difference from the last one, zigzagged and shifted left by one; any
// other value is a 1 and its four bytes, so every position comes back bit for bit.
void ReplayWriter::Coordinate(float value, float& previous) {
    constexpr float kLimit = 1 << 24;
    // Floats below 2^24 hold whole numbers exactly, so the difference loses nothing. The previous
    // value must be whole too, since the difference is taken from it. NaN fails the first test,
    // and -0 is kept out because an integer would drop its sign.
    const bool whole = std::fabs(value) < kLimit && std::nearbyint(value) == value &&
                       std::fabs(previous) < kLimit && std::nearbyint(previous) == previous &&
                       !(value == 0 && std::signbit(value));
    if (whole) {
        const std::int64_t delta =
            static_cast<std::int64_t>(value) - static_cast<std::int64_t>(previous);
        // From 10 to 7 the delta is -3, zigzag 5, written as 10. The shift keeps the first byte
        // even, which tells it from the 1 that announces a raw float.
        const std::uint64_t zigzag =
            (static_cast<std::uint64_t>(delta) << 1) ^ static_cast<std::uint64_t>(delta >> 63);
        Varint(zigzag << 1);
    } else {
        Byte(1);
        Float(value);
    }
    previous = value;
}

namespace {

void AppendVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

}  // namespace

void ReplayWriter::Flush() {
    if (runCount_ == 0) return;
    Byte(ReplayFormat::kFrames);
    Varint(static_cast<std::uint64_t>(runTicks_));
    Varint(static_cast<std::uint64_t>(runCount_));
    runCount_ = 0;
}

void ReplayWriter::Pointer(InterfaceInput::Kind kind, int pointerId, Vector2 position) {
    Flush();
    int slot = pointerId >= 0 && pointerId < 15 ? pointerId : 15;
    // A mark that is also a token's letter ('c', 'f') would be read as that token: such a
    // finger's number follows the mark instead.
    const int mark = ReplayFormat::kPointer + static_cast<int>(kind) * 16 + slot;
    if (mark == ReplayFormat::kCheck || mark == ReplayFormat::kFrames) slot = 15;
    Byte(static_cast<std::uint8_t>(ReplayFormat::kPointer + static_cast<int>(kind) * 16 + slot));
    if (slot == 15) {
        // Going through 32 bits, an id of -1 takes five bytes instead of ten.
        Varint(static_cast<std::uint64_t>(static_cast<std::uint32_t>(pointerId)));
    }
    // All pointers share one last position, so a reader must undo the differences in the order of
    // the events, x before y.
    Coordinate(position.x, lastX_);
    Coordinate(position.y, lastY_);
}

void ReplayWriter::Screen(Vector2 size, Rect safeArea, float pixelRatio) {
    Flush();
    Byte(ReplayFormat::kScreen);
    for (float value :
         {size.x, size.y, safeArea.x, safeArea.y, safeArea.width, safeArea.height, pixelRatio})
        Float(value);
}

void ReplayWriter::Frame(int ticks) {
    if (runCount_ > 0 && ticks != runTicks_) Flush();
    runTicks_ = ticks;
    ++runCount_;
}

void ReplayWriter::Check(std::uint32_t checksum, int coins, float runnerZ) {
    Flush();
    Byte(ReplayFormat::kCheck);
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(checksum >> (8 * i)));
    Varint(static_cast<std::uint32_t>(coins));
    Float(runnerZ);
}

void ReplayWriter::RaceEnd(int level, std::string_view outcome, int levelCoins) {
    Flush();
    Byte(ReplayFormat::kRaceEnd);
    Varint(static_cast<std::uint32_t>(level));
    Byte(OutcomeCode(outcome));
    Varint(static_cast<std::uint32_t>(levelCoins));
    // Block and PlainBlock return views into these strings, so a view taken earlier does not
    // outlive this call.
    block_.clear();
    block_.push_back(static_cast<char>(ReplayFormat::kBlockMark));
    AppendVarint(block_, body_.size());
    block_.append(body_);
    // The race is over: packing it costs this frame, none of the racing ones.
    std::string packed;
    if (BlockPacker::Pack(body_, packed)) {
        packed_.assign(1, static_cast<char>(ReplayFormat::kPackedBlockMark));
        AppendVarint(packed_, body_.size());
        AppendVarint(packed_, packed.size());
        packed_.append(packed);
    } else {
        packed_ = block_;
    }
    body_.clear();
    lastX_ = lastY_ = 0;
}

}  // namespace sizeway
