/*
 * Encodes a Replay as bytes and decodes it back. The bytes are a head followed by one block per
 * race, plain in version 1 and packed by Write from version 2 on. Write feeds a ReplayWriter frame
 * by frame; Read runs a Decoder, which fills the Replay through a reference and gives each
 * unpacked part to an inner Decoder. Head fields carry no tags, so PlainHead and DecodeHead must
 * keep the same order. Events carry no frame number either: it follows from the frames counted
 * before them, so the order of tokens matters.
 */
#include "app/replay/ReplayFormat.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "app/replay/BlockPacker.h"
#include "app/replay/ReplayWriter.h"
#include "app/replay/TextPacker.h"
#include "core/base/BinaryStream.h"

namespace sizeway {

// Equal frames are kept as runs, so the length is the sum of the counts: runs of 100 and 20 frames
// give 120, whatever their ticks.
long Replay::Frames() const {
    long frames = 0;
    for (const ReplayTicks& run : ticks) frames += run.count;
    return frames;
}

namespace {

constexpr std::size_t kDigestBytes = 32;
// More than this many overrides or stored files is no file this program wrote.
constexpr std::uint64_t kMaxListed = 4096;

// Writes 7 bits at a time, lowest first, with the top bit set on each byte but the last: 300
// becomes AC 02.
void Varint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// The length in bytes goes first, so the text may hold any byte, a zero included.
void Text(std::string& out, std::string_view text) {
    Varint(out, text.size());
    out.append(text);
}

// Hexadecimal digits as bytes; empty when they are not 64 of them.
std::string DigestBytes(std::string_view hex) {
    std::string bytes;
    if (hex.size() != 2 * kDigestBytes) return bytes;
    // In ASCII the digits come before the capitals and those before the small letters, so the
    // tests run from the top down: "4f" gives 4 * 16 + 15 = 79.
    auto nibble = [](char c) {
        return c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0';
    };
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
    return bytes;
}

// Gives small letters only, so a digest compared with the result as text has to use them too.
std::string DigestHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, since a negative char would shift to a negative index.
    for (unsigned char c : bytes) {
        hex.push_back(kDigits[c >> 4]);
        hex.push_back(kDigits[c & 15]);
    }
    return hex;
}

// Reads the tokens of one file, with the byte where it stopped for the message.
class Decoder {
  public:
    // `bytes` and `replay` are referred to, not copied, so both must outlive the decoder. `frames`
    // is the number of frames decoded before these bytes.
    Decoder(std::string_view bytes, Replay& replay, long frames = 0)
        : bytes_(bytes), replay_(replay), frames_(frames) {}

    bool Decode(std::string& error) {
        if (!DecodeAll()) {
            error = "byte " + std::to_string(at_) + ": " + what_;
            return false;
        }
        return true;
    }

  private:
    // Always returns false, so that a check can end in `return Fail(...)`. A later call replaces
    // the message, which lets a caller name the fault better than the helper that met it.
    bool Fail(std::string what) {
        what_ = std::move(what);
        return false;
    }
    bool Byte(std::uint8_t& value) {
        if (at_ >= bytes_.size()) return Fail("the file ends early");
        value = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    // The reader sees only the rest of the input, so its position is the distance to move on.
    // `max` is tested after that, so a number out of range is reported at the byte behind it.
    bool Varint(std::uint64_t& value, std::uint64_t max) {
        BinaryReader reader(bytes_.substr(at_));
        if (!reader.ReadUleb128(value)) return Fail("a number is cut off or too long");
        at_ += reader.Position();
        if (value > max) return Fail("a number is out of range");
        return true;
    }
    // Negative numbers travel as their 32-bit two's complement pattern: FFFFFFFF reads as -1.
    bool Int(int& value) {
        std::uint64_t raw = 0;
        if (!Varint(raw, 0xFFFFFFFFu)) return false;
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
        return true;
    }
    bool Raw(std::size_t size, std::string& out) {
        // Compares with what is left, because at_ + size could overflow. at_ does not pass the
        // end, so the subtraction cannot wrap.
        if (bytes_.size() - at_ < size) return Fail("the file ends early");
        out.assign(bytes_.substr(at_, size));
        at_ += size;
        return true;
    }
    bool Text(std::string& out) {
        std::uint64_t size = 0;
        // The limit is worked out before the length's own bytes are read and is a little too wide
        // by them; Raw makes the exact check.
        return Varint(size, bytes_.size() - at_) && Raw(static_cast<std::size_t>(size), out);
    }
    bool Float(float& value) {
        std::string raw;
        if (!Raw(4, raw)) return false;
        std::uint32_t bits = 0;
        // Built from the last byte down, so the file is little-endian on any machine.
        for (int i = 3; i >= 0; --i) bits = bits << 8 | static_cast<std::uint8_t>(raw[i]);
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }

    bool DecodeAll() {
        std::string magic;
        if (!Raw(ReplayFormat::kMagic.size(), magic) || magic != ReplayFormat::kMagic)
            return Fail("not a replay file (it does not begin with SZRP)");
        std::uint8_t version = 0, mark = 0;
        if (!Byte(version)) return false;
        if (version < ReplayFormat::kFirstVersion || version > ReplayFormat::kVersion)
            return Fail("a replay format this program does not know");
        const bool packed = version >= 2;
        // The version settles the head's form, while each block goes by its own mark: from version
        // 2 on, plain blocks are accepted beside packed ones.
        const std::uint8_t headMark =
            packed ? ReplayFormat::kPackedHeadMark : ReplayFormat::kHeadMark;
        if (!Byte(mark) || mark != headMark) return Fail("the head is missing");
        if (!(packed ? DecodePackedHead() : DecodeHead())) return false;
        while (at_ < bytes_.size()) {
            if (!Byte(mark)) return false;
            if (packed && mark == ReplayFormat::kPackedBlockMark) {
                if (!DecodePackedBlock()) return false;
                continue;
            }
            if (mark != ReplayFormat::kBlockMark) return Fail("a race block was expected");
            std::uint64_t length = 0;
            // The bound keeps the sum below from overflowing. It still counts the length's own
            // bytes, so the block's end may lie slightly past the input; DecodeBlock then fails
            // when it gets there.
            if (!Varint(length, bytes_.size() - at_)) return false;
            if (!DecodeBlock(at_ + static_cast<std::size_t>(length))) return false;
        }
        return true;
    }

    using Unpack = bool (*)(std::string_view packed, std::size_t size, std::string& plain);

    // A packed part: its plain size, its packed length, its code. The plain bytes of a whole
    // file are bounded, so that a small damaged file cannot unpack into a great deal of memory.
    bool Unpacked(Unpack unpack, const char* part, std::string& plain) {
        std::uint64_t size = 0, length = 0;
        // No limit is set here because the checks below give messages that name the part.
        if (!Varint(size, ~std::uint64_t{0}) || !Varint(length, ~std::uint64_t{0})) return false;
        // The total so far never passes the maximum, so the subtraction cannot wrap. The claimed
        // size is tested before unpacking starts.
        if (size > ReplayFormat::kMaxPlainBytes - unpacked_)
            return Fail(std::string(part) + " unpacks to more than a replay may hold");
        if (length > bytes_.size() - at_) return Fail("the file ends early");
        if (!unpack(bytes_.substr(at_, static_cast<std::size_t>(length)),
                    static_cast<std::size_t>(size), plain))
            return Fail(std::string(part) + " is cut or damaged");
        unpacked_ += static_cast<std::size_t>(size);
        at_ += static_cast<std::size_t>(length);
        return true;
    }

    // What was wrong inside a packed part, said at the part's first byte.
    bool FailWithin(std::size_t start, const char* part, const Decoder& inner) {
        // Positions inside the part count unpacked bytes, which have no place in the file, so the
        // outer position goes back to the part's mark.
        at_ = start;
        return Fail(std::string(part) + ", its byte " + std::to_string(inner.at_) + ": " +
                    inner.what_);
    }

    bool DecodePackedHead() {
        // DecodeAll has already read the mark, so the part begins one byte back.
        const std::size_t start = at_ - 1;
        std::string plain;
        if (!Unpacked(TextPacker::Unpack, "the packed head", plain)) return false;
        Decoder inner(plain, replay_);
        if (!inner.DecodeHead()) return FailWithin(start, "in the packed head", inner);
        if (inner.at_ != plain.size()) {
            at_ = start;
            return Fail("the packed head holds more than the head");
        }
        return true;
    }

    bool DecodePackedBlock() {
        const std::size_t start = at_ - 1;
        std::string plain;
        if (!Unpacked(BlockPacker::Unpack, "a packed race block", plain)) return false;
        // The inner decoder starts from this one's frame count and hands its own back on success,
        // so numbers run on across blocks: after 600 frames, the next block's first frame is 601.
        Decoder inner(plain, replay_, frames_);
        if (!inner.DecodeBlock(plain.size()))
            return FailWithin(start, "in a packed race block", inner);
        frames_ = inner.frames_;
        return true;
    }

    bool DecodeHead() {
        std::string build, scene;
        if (!Raw(kDigestBytes, build) || !Raw(kDigestBytes, scene)) return false;
        replay_.buildId = DigestHex(build);
        replay_.sceneSha = DigestHex(scene);
        std::uint64_t count = 0, seed = 0;
        if (!Text(replay_.scenePath) || !Varint(count, kMaxListed)) return false;
        // `count` is at most kMaxListed here, so a damaged number cannot ask for a huge list.
        replay_.overrides.resize(static_cast<std::size_t>(count));
        for (std::string& assignment : replay_.overrides)
            if (!Text(assignment)) return false;
        if (!Varint(seed, 0xFFFFFFFFu) || !Text(replay_.player) || !Varint(count, kMaxListed))
            return false;
        replay_.seed = static_cast<std::uint32_t>(seed);
        replay_.files.resize(static_cast<std::size_t>(count));
        for (auto& [name, bytes] : replay_.files)
            if (!Text(name) || !Text(bytes)) return false;
        return true;
    }

    // Reads tokens up to the position `end`. A block holds exactly one race end, as its last
    // token. Screens and pointers come before the frame they act on and get frames_ + 1; checks
    // and race ends come after theirs and get frames_.
    bool DecodeBlock(std::size_t end) {
        // Positions are differences within a block.
        float lastX = 0, lastY = 0;
        bool ended = false;
        while (at_ < end) {
            if (ended) return Fail("a race block goes on after its race's end");
            std::uint8_t token = 0;
            if (!Byte(token)) return false;
            if (token == ReplayFormat::kFrames) {
                if (!DecodeFrames()) return false;
            } else if (token == ReplayFormat::kScreen) {
                ReplayScreen screen{frames_ + 1, {}, {}, 1};
                if (!Float(screen.size.x) || !Float(screen.size.y) || !Float(screen.safeArea.x) ||
                    !Float(screen.safeArea.y) || !Float(screen.safeArea.width) ||
                    !Float(screen.safeArea.height) || !Float(screen.pixelRatio))
                    return false;
                replay_.screens.push_back(screen);
            } else if (token == ReplayFormat::kCheck) {
                if (!DecodeCheck()) return false;
            } else if (token == ReplayFormat::kRaceEnd) {
                if (!DecodeRaceEnd()) return false;
                ended = true;
            } else if (token >= ReplayFormat::kPointer && token < ReplayFormat::kPointer + 48) {
                // The 48 tokens are 3 kinds times 16 pointer codes.
                if (!DecodePointer(token, lastX, lastY)) return false;
            } else {
                return Fail("an unknown token in a race block");
            }
        }
        // Single tokens are read without regard to `end`, so the last one may overshoot it.
        if (at_ != end) return Fail("a token runs past its race block");
        if (!ended) return Fail("a race block without its race's end");
        return true;
    }

    // One token covers a run of equal frames: ticks 2 and count 300 add 300 frames of 2 ticks
    // each.
    bool DecodeFrames() {
        std::uint64_t ticks = 0, count = 0;
        if (!Varint(ticks, 240) || !Varint(count, ReplayFormat::kMaxFrames)) return false;
        if (ticks == 0 || count == 0) return Fail("a run of frames is empty");
        // `count` by itself is already within the limit; this holds the total over all blocks to
        // it.
        if (frames_ + static_cast<long>(count) > ReplayFormat::kMaxFrames)
            return Fail("more frames than a replay may hold");
        frames_ += static_cast<long>(count);
        replay_.ticks.push_back({static_cast<int>(ticks), static_cast<long>(count)});
        return true;
    }

    bool DecodeCheck() {
        ReplayCheck check{frames_, 0, 0, 0};
        std::string raw;
        if (!Raw(4, raw) || !Int(check.coins) || !Float(check.runnerZ)) return false;
        // Lowest byte first in the file, as in Float.
        for (int i = 3; i >= 0; --i)
            check.checksum = check.checksum << 8 | static_cast<std::uint8_t>(raw[i]);
        replay_.checks.push_back(check);
        return true;
    }

    bool DecodeRaceEnd() {
        ReplayRace race{frames_, 0, {}, 0};
        std::uint8_t outcome = 0;
        if (!Int(race.level) || !Byte(outcome) || !Int(race.levelCoins)) return false;
        // An empty name from OutcomeName marks a byte that stands for no outcome.
        race.outcome = OutcomeName(outcome);
        if (race.outcome.empty()) return Fail("an unknown race outcome");
        replay_.races.push_back(race);
        return true;
    }

    // Code 1 means that an exact float follows. An even code is twice the zigzag form of the
    // difference from `previous`: after 100, code 10 gives zigzag 5, difference -3 and so 97. Code
    // 0 repeats the position, and other odd codes are refused.
    bool Coordinate(float& value, float& previous) {
        std::uint64_t code = 0;
        if (!Varint(code, ~std::uint64_t{0})) return false;
        if (code == 1) {
            if (!Float(value)) return false;
        } else if (code & 1) {
            return Fail("a position is neither whole nor exact");
        } else {
            // The writer takes a difference only from a whole previous position.
            if (!(std::fabs(previous) < 1 << 24) || std::nearbyint(previous) != previous)
                return Fail("a position's difference follows no whole position");
            const std::uint64_t zigzag = code >> 1;
            const std::int64_t delta =
                static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
            // Two whole positions within 2^24 of zero lie at most 2^25 apart.
            if (delta > (1 << 25) || delta < -(1 << 25)) return Fail("a position is out of range");
            value = static_cast<float>(static_cast<std::int64_t>(previous) + delta);
        }
        // Exact values are remembered as well. After one with a fraction the next position has to
        // be exact too, since the test above refuses a difference from it.
        previous = value;
        return true;
    }

    // The token holds kind * 16 + pointer: 18 above kPointer is kind 1, pointer 2. Pointer 15 is
    // an escape, and the real id follows as a number. The numeric values of InterfaceInput::Kind
    // are thus part of the format and cannot be reordered without changing what existing files
    // mean.
    bool DecodePointer(std::uint8_t token, float& lastX, float& lastY) {
        const int code = token - ReplayFormat::kPointer;
        ReplayPointer event;
        event.frame = frames_ + 1;
        event.kind = static_cast<InterfaceInput::Kind>(code / 16);
        event.pointerId = code % 16;
        if (event.pointerId == 15 && !Int(event.pointerId)) return false;
        if (!Coordinate(event.position.x, lastX) || !Coordinate(event.position.y, lastY))
            return false;
        replay_.pointers.push_back(event);
        return true;
    }

    std::string_view bytes_;
    // Shared with the inner decoders, which append to the same lists.
    Replay& replay_;
    // The next byte to read and, after a failure, the place that is reported.
    std::size_t at_ = 0;
    long frames_ = 0;
    // Plain bytes unpacked so far, held against kMaxPlainBytes. Inner decoders do not unpack, so
    // theirs stays 0.
    std::size_t unpacked_ = 0;
    std::string what_;
};

}  // namespace

namespace {

// The head's numbers and texts, after its mark, as version 1 writes them.
std::string PlainHead(const Replay& replay) {
    std::string out;
    std::string build = DigestBytes(replay.buildId), scene = DigestBytes(replay.sceneSha);
    // DigestBytes gives nothing for a text of the wrong length; padding with zero bytes keeps the
    // fields behind it in their places.
    build.resize(kDigestBytes);
    scene.resize(kDigestBytes);
    out += build;
    out += scene;
    Text(out, replay.scenePath);
    Varint(out, replay.overrides.size());
    for (const std::string& assignment : replay.overrides) Text(out, assignment);
    Varint(out, replay.seed);
    Text(out, replay.player);
    Varint(out, replay.files.size());
    for (const auto& [name, bytes] : replay.files) {
        Text(out, name);
        Text(out, bytes);
    }
    return out;
}

}  // namespace

// Gives the magic, the version and the head, to which blocks can be appended directly. A packed
// head is preceded by its plain size and then its packed length, the order Unpacked reads them in.
std::string ReplayFormat::Head(const Replay& replay, std::uint8_t version) {
    std::string out(kMagic);
    out.push_back(static_cast<char>(version));
    const std::string plain = PlainHead(replay);
    if (version < 2) {
        out.push_back(static_cast<char>(kHeadMark));
        return out + plain;
    }
    const std::string packed = TextPacker::Pack(plain);
    out.push_back(static_cast<char>(kPackedHeadMark));
    Varint(out, plain.size());
    Varint(out, packed.size());
    return out + packed;
}

// Replays the recording into a writer, with one cursor per list that only moves forward, so each
// list must be in ascending order of frame. Within a frame, screens and pointers go before Frame,
// checks and race ends after it, which is how DecodeBlock numbers them.
std::string ReplayFormat::Write(const Replay& replay, std::uint8_t version) {
    std::string out = Head(replay, version);
    ReplayWriter writer;
    std::size_t screen = 0, pointer = 0, check = 0, race = 0;
    long frame = 0;
    for (const ReplayTicks& run : replay.ticks) {
        for (long i = 0; i < run.count; ++i) {
            ++frame;
            // With <= instead of ==, an entry numbered below the current frame still goes out and
            // does not hold up those behind it.
            for (; screen < replay.screens.size() && replay.screens[screen].frame <= frame;
                 ++screen) {
                const ReplayScreen& at = replay.screens[screen];
                writer.Screen(at.size, at.safeArea, at.pixelRatio);
            }
            for (; pointer < replay.pointers.size() && replay.pointers[pointer].frame <= frame;
                 ++pointer) {
                const ReplayPointer& at = replay.pointers[pointer];
                writer.Pointer(at.kind, at.pointerId, at.position);
            }
            writer.Frame(run.ticks);
            for (; check < replay.checks.size() && replay.checks[check].frame <= frame; ++check) {
                const ReplayCheck& at = replay.checks[check];
                writer.Check(at.checksum, at.coins, at.runnerZ);
            }
            for (; race < replay.races.size() && replay.races[race].frame <= frame; ++race) {
                const ReplayRace& at = replay.races[race];
                writer.RaceEnd(at.level, at.outcome, at.levelCoins);
                // Blocks are taken from the writer only at a race's end, so frames after the last
                // race do not reach the result.
                out += version < 2 ? writer.PlainBlock() : writer.Block();
            }
        }
    }
    return out;
}

bool ReplayFormat::Read(std::string_view bytes, Replay& replay, std::string& error) {
    // Cleared first because the decoder appends to the lists. After a failure `replay` may hold
    // what came before the fault, so it is to be used only on true.
    replay = Replay{};
    return Decoder(bytes, replay).Decode(error);
}

}  // namespace sizeway
