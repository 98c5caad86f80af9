/*
 * Turns packed bytes back into bits by keeping `code_` as an offset inside `range_`. Each bit
 * narrows the range to its share and normalizing brings in fresh bytes, so calls must repeat the
 * encoder's order and probabilities.
 */
#include "app/replay/RangeDecoder.h"

namespace sizeway {

namespace {
constexpr std::uint32_t kTop = 1u << 24;
}  // namespace

RangeDecoder::RangeDecoder(std::string_view bytes) : bytes_(bytes) {
    // The encoder's first byte is always 0: the carry it held back, never taken.
    started_ = Next() == 0;
    for (int i = 0; i < 4; ++i) code_ = code_ << 8 | Next();
    // The offset must lie below the range, so four 0xFF bytes are refused.
    if (code_ == range_) started_ = false;
}

std::uint8_t RangeDecoder::Next() {
    if (at_ >= bytes_.size()) {
        overrun_ = true;
        return 0;
    }
    return static_cast<std::uint8_t>(bytes_[at_++]);
}

void RangeDecoder::Normalize() {
    while (range_ < kTop) {
        range_ <<= 8;
        code_ = code_ << 8 | Next();
    }
}

int RangeDecoder::Fixed(int zero, int) {
    // At the start, with even odds (2048), this is 0xFFFFF * 2048 = 2147481600; a code below it
    // gives 0.
    const std::uint32_t bound = (range_ >> kProbabilityBits) * static_cast<std::uint32_t>(zero);
    int bit = 0;
    if (code_ < bound) {
        range_ = bound;
    } else {
        code_ -= bound;
        range_ -= bound;
        bit = 1;
    }
    Normalize();
    return bit;
}

int RangeDecoder::Bit(BitModel& model, int) {
    const int bit = Fixed(model);
    Adapt(model, bit);
    return bit;
}

int RangeDecoder::Direct(int) {
    range_ >>= 1;
    int bit = 0;
    if (code_ >= range_) {
        code_ -= range_;
        bit = 1;
    }
    Normalize();
    return bit;
}

}  // namespace sizeway
