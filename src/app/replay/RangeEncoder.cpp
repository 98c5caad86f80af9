#include "app/replay/RangeEncoder.h"

#include <utility>

namespace sizeway {

namespace {
constexpr std::uint32_t kTop = 1u << 24;
}  // namespace

int RangeEncoder::Fixed(int zero, int bit) {
    const std::uint32_t bound = (range_ >> kProbabilityBits) * static_cast<std::uint32_t>(zero);
    if (bit) {
        low_ += bound;
        range_ -= bound;
    } else {
        range_ = bound;
    }
    Normalize();
    return bit;
}

int RangeEncoder::Bit(BitModel& model, int bit) {
    Fixed(model, bit);
    Adapt(model, bit);
    return bit;
}

int RangeEncoder::Direct(int bit) {
    range_ >>= 1;
    if (bit) low_ += range_;
    Normalize();
    return bit;
}

void RangeEncoder::Normalize() {
    while (range_ < kTop) {
        range_ <<= 8;
        ShiftLow();
    }
}

// The byte below the top of `low_` waits in `cache_` (with any 0xFF bytes after it counted in
// `cacheSize_`) until a carry out of `low_` can no longer reach it.
void RangeEncoder::ShiftLow() {
    if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
        const auto carry = static_cast<std::uint8_t>(low_ >> 32);
        std::uint8_t byte = cache_;
        do {
            out_.push_back(static_cast<char>(static_cast<std::uint8_t>(byte + carry)));
            byte = 0xFF;
        } while (--cacheSize_ != 0);
        cache_ = static_cast<std::uint8_t>(low_ >> 24);
    }
    ++cacheSize_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
}

std::string RangeEncoder::Finish() {
    for (int i = 0; i < 5; ++i) ShiftLow();
    return std::move(out_);
}

}  // namespace sizeway
