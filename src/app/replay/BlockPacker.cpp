#include "app/replay/BlockPacker.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "app/replay/RangeDecoder.h"
#include "app/replay/RangeEncoder.h"
#include "app/replay/ReplayFormat.h"

namespace sizeway {

namespace {

// The kinds of token, in the order the model codes them.
enum Kind : int { kFrames, kPointer, kScreen, kCheck, kRaceEnd, kKinds };

// One token of a block, its numbers as written plain. Frames: ticks, count. Pointer: x's code
// and float, y's code and float. Screen: seven floats. Check: checksum, coins, z. Race end:
// level, outcome, coins.
struct Token {
    int kind = kFrames;
    int pointerKind = 0;
    int slot = 0;
    std::uint64_t number = 0;
    std::array<std::uint64_t, 7> values{};
};

std::uint64_t Zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t Unzigzag(std::uint64_t code) {
    return static_cast<std::int64_t>(code >> 1) ^ -static_cast<std::int64_t>(code & 1);
}

std::int64_t Minus(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

std::int64_t Plus(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// Reads the plain tokens of a block.
class PlainReader {
  public:
    explicit PlainReader(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return at_ >= bytes_.size(); }

    bool Read(Token& token) {
        std::uint8_t mark = 0;
        if (!Byte(mark)) return false;
        switch (mark) {
            case ReplayFormat::kFrames:
                token.kind = kFrames;
                return Varint(token.values[0]) && Varint(token.values[1]);
            case ReplayFormat::kScreen:
                token.kind = kScreen;
                for (int i = 0; i < 7; ++i)
                    if (!Raw(token.values[static_cast<std::size_t>(i)])) return false;
                return true;
            case ReplayFormat::kCheck:
                token.kind = kCheck;
                return Raw(token.values[0]) && Varint(token.values[1]) && Raw(token.values[2]);
            case ReplayFormat::kRaceEnd: {
                token.kind = kRaceEnd;
                std::uint8_t outcome = 0;
                if (!Varint(token.values[0]) || !Byte(outcome) || !Varint(token.values[2]))
                    return false;
                token.values[1] = outcome;
                return true;
            }
            default:
                break;
        }
        if (mark < ReplayFormat::kPointer || mark >= ReplayFormat::kPointer + 48) return false;
        token.kind = kPointer;
        token.pointerKind = (mark - ReplayFormat::kPointer) / 16;
        token.slot = (mark - ReplayFormat::kPointer) % 16;
        if (token.slot == 15 && !Varint(token.number)) return false;
        return Coordinate(token.values[0], token.values[1]) &&
               Coordinate(token.values[2], token.values[3]);
    }

  private:
    bool Byte(std::uint8_t& value) {
        if (AtEnd()) return false;
        value = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    bool Varint(std::uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t byte = 0;
            if (!Byte(byte)) return false;
            value |= std::uint64_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80)) return true;
        }
        return false;
    }
    bool Raw(std::uint64_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t byte = 0;
            if (!Byte(byte)) return false;
            value |= std::uint64_t{byte} << (8 * i);
        }
        return true;
    }
    bool Coordinate(std::uint64_t& code, std::uint64_t& bits) {
        return Varint(code) && (code != 1 || Raw(bits));
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Writes tokens plain, as ReplayWriter does.
class PlainWriter {
  public:
    explicit PlainWriter(std::string& out) : out_(out) {}

    void Write(const Token& token) {
        const auto& v = token.values;
        switch (token.kind) {
            case kFrames:
                Byte(ReplayFormat::kFrames);
                Varint(v[0]);
                Varint(v[1]);
                return;
            case kScreen:
                Byte(ReplayFormat::kScreen);
                for (std::uint64_t value : v) Raw(value);
                return;
            case kCheck:
                Byte(ReplayFormat::kCheck);
                Raw(v[0]);
                Varint(v[1]);
                Raw(v[2]);
                return;
            case kRaceEnd:
                Byte(ReplayFormat::kRaceEnd);
                Varint(v[0]);
                Byte(v[1]);
                Varint(v[2]);
                return;
            default:
                break;
        }
        Byte(static_cast<std::uint64_t>(ReplayFormat::kPointer + token.pointerKind * 16 +
                                        token.slot));
        if (token.slot == 15) Varint(token.number);
        for (int axis = 0; axis < 2; ++axis) {
            Varint(v[static_cast<std::size_t>(2 * axis)]);
            if (v[static_cast<std::size_t>(2 * axis)] == 1)
                Raw(v[static_cast<std::size_t>(2 * axis + 1)]);
        }
    }

  private:
    void Byte(std::uint64_t value) { out_.push_back(static_cast<char>(value)); }
    void Varint(std::uint64_t value) {
        while (value >= 0x80) {
            Byte((value & 0x7F) | 0x80);
            value >>= 7;
        }
        Byte(value);
    }
    void Raw(std::uint64_t value) {
        for (int i = 0; i < 4; ++i) Byte((value >> (8 * i)) & 0xFF);
    }

    std::string& out_;
};

// A whole number of up to 64 bits: its length in bits (unary, each step its own chance), then
// the bits below its leading one, each with a chance of its own for its length and place (so
// that low bits that stay 0, as a float's do, soon cost nothing).
class IntegerModel {
  public:
    IntegerModel() {
        length_.fill(kEvenOdds);
        for (auto& bits : bits_) bits.fill(kEvenOdds);
    }

    template <class Coder>
    std::uint64_t Code(Coder& coder, std::uint64_t value) {
        int length = 0;
        while (length < 64 && value >> length != 0) ++length;
        int n = 0;
        while (n < 64 && coder.Bit(length_[static_cast<std::size_t>(n)], n < length)) ++n;
        if (n == 0) return 0;
        auto& bits = bits_[static_cast<std::size_t>(n)];
        std::uint64_t result = 1;
        for (int i = n - 2; i >= 0; --i) {
            const int bit =
                coder.Bit(bits[static_cast<std::size_t>(i)], static_cast<int>((value >> i) & 1));
            result = result << 1 | static_cast<std::uint64_t>(bit);
        }
        return result;
    }

    /// A signed number: its size, then its sign, so that a number and its negative share the
    /// pattern of their bits (a step of 2.625 pixels is many times 2^12 in a float's bits).
    template <class Coder>
    std::int64_t Signed(Coder& coder, std::int64_t value) {
        const auto bits = static_cast<std::uint64_t>(value);
        const std::uint64_t size = Code(coder, value < 0 ? 0 - bits : bits);
        if (size == 0) return 0;
        const int negative = coder.Bit(sign_, value < 0);
        return static_cast<std::int64_t>(negative ? 0 - size : size);
    }

  private:
    std::array<BitModel, 64> length_{};
    BitModel sign_ = kEvenOdds;
    std::array<std::array<BitModel, 64>, 65> bits_{};
};

// A float's four bytes: a whole number of pixels or units as that number, any other exactly.
class FloatModel {
  public:
    template <class Coder>
    std::uint64_t Code(Coder& coder, std::uint64_t bits) {
        float value = 0;
        const auto raw = static_cast<std::uint32_t>(bits);
        std::memcpy(&value, &raw, sizeof value);
        const bool whole = std::fabs(value) < (1 << 24) && std::nearbyint(value) == value &&
                           !(value == 0 && std::signbit(value));
        if (coder.Bit(whole_, whole)) {
            const float back = static_cast<float>(
                number_.Signed(coder, whole ? static_cast<std::int64_t>(value) : 0));
            std::uint32_t out = 0;
            std::memcpy(&out, &back, sizeof out);
            return out;
        }
        return Raw32(coder, bits);
    }

    template <class Coder>
    static std::uint64_t Raw32(Coder& coder, std::uint64_t bits) {
        std::uint64_t result = 0;
        for (int i = 31; i >= 0; --i)
            result = result << 1 |
                     static_cast<std::uint64_t>(coder.Direct(static_cast<int>((bits >> i) & 1)));
        return result;
    }

  private:
    BitModel whole_ = kEvenOdds;
    IntegerModel number_;
};

// A small symbol of `Bits` bits, a bit at a time down a tree of chances.
template <int Bits>
class SymbolModel {
  public:
    SymbolModel() { nodes_.fill(kEvenOdds); }

    template <class Coder>
    int Code(Coder& coder, int symbol) {
        int node = 1;
        for (int i = Bits - 1; i >= 0; --i)
            node = node << 1 | coder.Bit(nodes_[static_cast<std::size_t>(node)], (symbol >> i) & 1);
        return node - (1 << Bits);
    }

  private:
    std::array<BitModel, std::size_t{1} << Bits> nodes_{};
};

// What the coder knows of the block so far, the same when it packs and when it unpacks.
class BlockModel {
  public:
    /// Codes `token` (packing) or fills it (unpacking); false for a token no block holds.
    template <class Coder>
    bool Code(Coder& coder, Token& token) {
        token.kind = kinds_[static_cast<std::size_t>(lastKind_ * (kKinds + 1) + kindBefore_)].Code(
            coder, token.kind);
        if (token.kind >= kKinds) return false;
        kindBefore_ = lastKind_;
        lastKind_ = token.kind;
        switch (token.kind) {
            case kFrames:
                CodeFrames(coder, token);
                return true;
            case kPointer:
                return CodePointer(coder, token);
            case kScreen:
                CodeScreen(coder, token);
                return true;
            case kCheck:
                CodeCheck(coder, token);
                return true;
            default:
                return CodeRaceEnd(coder, token);
        }
    }

  private:
    template <class Coder>
    void CodeFrames(Coder& coder, Token& token) {
        auto& v = token.values;
        if (coder.Bit(sameTicks_, v[0] == lastTicks_))
            v[0] = lastTicks_;
        else
            v[0] = ticks_.Code(coder, v[0]);
        if (coder.Bit(sameCount_[lastCount_ == 1 ? 0 : 1], v[1] == lastCount_))
            v[1] = lastCount_;
        else
            v[1] = count_.Code(coder, v[1]);
        lastTicks_ = v[0];
        lastCount_ = v[1];
    }

    template <class Coder>
    bool CodePointer(Coder& coder, Token& token) {
        token.pointerKind = pointerKinds_[static_cast<std::size_t>(lastPointerKind_)].Code(
            coder, token.pointerKind);
        if (token.pointerKind > 2) return false;
        if (coder.Bit(sameSlot_, token.slot == lastSlot_)) {
            if (lastSlot_ < 0) return false;
            token.slot = lastSlot_;
        } else {
            token.slot = slots_.Code(coder, token.slot);
        }
        // A mouse is a finger of its own number (-1): the same one event after event.
        if (token.slot == 15) {
            if (coder.Bit(sameNumber_, numberKnown_ && token.number == lastNumber_))
                token.number = lastNumber_;
            else
                token.number = number_.Code(coder, token.number);
            lastNumber_ = token.number;
            numberKnown_ = true;
        }
        const bool drag = token.pointerKind == 1 && lastPointerKind_ == 1;
        for (std::size_t axis = 0; axis < 2; ++axis)
            CodeCoordinate(coder, axis, drag, token.values[2 * axis], token.values[2 * axis + 1]);
        lastPointerKind_ = token.pointerKind;
        lastSlot_ = token.slot;
        return true;
    }

    // A position's code: (its difference from the last one, zigzagged) × 2 for a whole pixel,
    // 1 and the float for any other. A drag's difference is coded as its change from the last
    // step's.
    template <class Coder>
    void CodeCoordinate(Coder& coder, std::size_t axis, bool drag, std::uint64_t& code,
                        std::uint64_t& bits) {
        if (coder.Bit(whole_[axis], (code & 1) == 0)) {
            const bool predicted = drag && lastWhole_[axis];
            const std::int64_t guess = predicted ? lastStep_[axis] : 0;
            const std::int64_t change =
                steps_[axis][predicted].Signed(coder, Minus(Unzigzag(code >> 1), guess));
            const std::int64_t step = Plus(guess, change);
            code = Zigzag(step) << 1;
            lastStep_[axis] = step;
            lastWhole_[axis] = true;
            floatStepKnown_[axis] = false;
            return;
        }
        lastWhole_[axis] = false;
        if (coder.Bit(exact_[axis], code == 1)) {
            code = 1;
            bits = CodeFloat(coder, axis, drag, bits);
        } else {
            code = odd_.Code(coder, code >> 1) << 1 | 1;
        }
    }

    // A position that is not a whole pixel (a screen whose pixel ratio is not whole): its bits
    // as their change from the last such position's, and in a drag from where the last step
    // would take it. Within a power of two a float's bits grow as its value does, so a step
    // of some pixels changes them alike from step to step, down to the low bits that stay 0.
    template <class Coder>
    std::uint64_t CodeFloat(Coder& coder, std::size_t axis, bool drag, std::uint64_t bits) {
        const bool known = floatKnown_[axis];
        const bool predicted = drag && known && floatStepKnown_[axis];
        const std::uint32_t guess =
            !known ? 0 : lastFloat_[axis] + (predicted ? floatStep_[axis] : 0);
        const auto change = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) - guess);
        IntegerModel& model = floatChanges_[axis][static_cast<std::size_t>(known + predicted)];
        const std::uint32_t value = guess + static_cast<std::uint32_t>(model.Signed(coder, change));
        floatStep_[axis] = value - lastFloat_[axis];
        floatStepKnown_[axis] = known;
        lastFloat_[axis] = value;
        floatKnown_[axis] = true;
        return value;
    }

    template <class Coder>
    void CodeScreen(Coder& coder, Token& token) {
        for (std::size_t i = 0; i < token.values.size(); ++i) {
            std::uint64_t& value = token.values[i];
            if (screenKnown_ && coder.Bit(sameScreen_[i], value == screen_[i]))
                value = screen_[i];
            else
                value = screenValues_[i].Code(coder, value);
            screen_[i] = value;
        }
        screenKnown_ = true;
    }

    // The runner's z goes on along the road at about the pace it went: its bits are coded as
    // their change from the line through the last two checkpoints'.
    template <class Coder>
    void CodeCheck(Coder& coder, Token& token) {
        auto& v = token.values;
        v[0] = FloatModel::Raw32(coder, v[0]);
        v[1] = static_cast<std::uint64_t>(
            Plus(static_cast<std::int64_t>(lastCoins_),
                 coins_.Signed(coder, Minus(static_cast<std::int64_t>(v[1]),
                                            static_cast<std::int64_t>(lastCoins_)))));
        lastCoins_ = v[1];
        const std::uint32_t guess = checks_ >= 2 ? 2 * lastZ_ - zBefore_ : lastZ_;
        const auto change = static_cast<std::int32_t>(static_cast<std::uint32_t>(v[2]) - guess);
        const std::uint32_t z = guess + static_cast<std::uint32_t>(z_.Signed(coder, change));
        v[2] = z;
        zBefore_ = lastZ_;
        lastZ_ = z;
        ++checks_;
    }

    template <class Coder>
    bool CodeRaceEnd(Coder& coder, Token& token) {
        auto& v = token.values;
        v[0] = level_.Code(coder, v[0]);
        v[1] = outcome_.Code(coder, v[1]);
        v[2] = levelCoins_.Code(coder, v[2]);
        return v[1] <= 0xFF;
    }

    std::array<SymbolModel<3>, (kKinds + 1) * (kKinds + 1)> kinds_;
    int lastKind_ = kKinds, kindBefore_ = kKinds;

    BitModel sameTicks_ = kEvenOdds;
    std::array<BitModel, 2> sameCount_{kEvenOdds, kEvenOdds};
    IntegerModel ticks_, count_;
    std::uint64_t lastTicks_ = 0, lastCount_ = 0;

    std::array<SymbolModel<2>, 4> pointerKinds_;
    int lastPointerKind_ = 3;
    BitModel sameSlot_ = kEvenOdds;
    SymbolModel<4> slots_;
    int lastSlot_ = -1;
    IntegerModel number_, odd_;
    BitModel sameNumber_ = kEvenOdds;
    std::uint64_t lastNumber_ = 0;
    bool numberKnown_ = false;
    std::array<BitModel, 2> whole_{kEvenOdds, kEvenOdds}, exact_{kEvenOdds, kEvenOdds};
    std::array<std::array<IntegerModel, 2>, 2> steps_;
    std::array<std::int64_t, 2> lastStep_{};
    std::array<bool, 2> lastWhole_{};
    std::array<std::array<IntegerModel, 3>, 2> floatChanges_;
    std::array<std::uint32_t, 2> lastFloat_{}, floatStep_{};
    std::array<bool, 2> floatKnown_{}, floatStepKnown_{};

    std::array<FloatModel, 7> screenValues_;
    std::array<BitModel, 7> sameScreen_{kEvenOdds, kEvenOdds, kEvenOdds, kEvenOdds,
                                        kEvenOdds, kEvenOdds, kEvenOdds};
    std::array<std::uint64_t, 7> screen_{};
    bool screenKnown_ = false;

    IntegerModel coins_, z_;
    std::uint64_t lastCoins_ = 0;
    std::uint32_t lastZ_ = 0, zBefore_ = 0;
    long checks_ = 0;

    IntegerModel level_, outcome_, levelCoins_;
};

}  // namespace

bool BlockPacker::Pack(std::string_view body, std::string& packed) {
    RangeEncoder encoder;
    const auto model = std::make_unique<BlockModel>();
    PlainReader reader(body);
    while (!reader.AtEnd()) {
        Token token;
        if (!reader.Read(token)) return false;
        model->Code(encoder, token);
    }
    packed = encoder.Finish();
    // A body written otherwise than ReplayWriter writes it (a number of more bytes than it
    // needs) would come back other than it was.
    std::string back;
    return Unpack(packed, body.size(), back) && back == body;
}

bool BlockPacker::Unpack(std::string_view packed, std::size_t size, std::string& body) {
    body.clear();
    RangeDecoder decoder(packed);
    const auto model = std::make_unique<BlockModel>();
    PlainWriter writer(body);
    while (body.size() < size) {
        Token token;
        if (!decoder.Within() || !model->Code(decoder, token)) return false;
        writer.Write(token);
    }
    return body.size() == size && decoder.Whole();
}

}  // namespace sizeway
