#pragma once

// A binary range coder's writing half (RangeDecoder reads it back): each bit is coded with the
// probability its model gives, so a bit the model expects costs a small fraction of a bit. The
// models are 12-bit probabilities that a bit is 0, which the coder moves toward each bit it
// codes. Everything is integer arithmetic, so every platform writes the same bytes.

#include <cstdint>
#include <string>

namespace sizeway {

/// An adaptive probability that the next bit is 0, out of kProbabilityOne.
using BitModel = std::uint16_t;
/// The probability 1 of a BitModel, and its start (even odds).
inline constexpr int kProbabilityBits = 12;
inline constexpr BitModel kProbabilityOne = 1 << kProbabilityBits;
inline constexpr BitModel kEvenOdds = kProbabilityOne / 2;

class RangeEncoder {
  public:
    /// Codes `bit` with `model`'s probability and adapts the model; returns `bit`.
    int Bit(BitModel& model, int bit);
    /// Codes `bit` with `zero`, the probability that it is 0 (1 .. kProbabilityOne - 1), as given.
    int Fixed(int zero, int bit);
    /// Codes `bit` at even odds; returns `bit`.
    int Direct(int bit);
    /// Ends the code and returns its bytes; the coder is spent after it.
    std::string Finish();

  private:
    void Normalize();
    void ShiftLow();

    std::string out_;
    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint8_t cache_ = 0;
    std::uint64_t cacheSize_ = 1;
};

/// Moves `model` toward the bit just coded.
inline void Adapt(BitModel& model, int bit) {
    constexpr int kShift = 4;
    if (bit)
        model = static_cast<BitModel>(model - (model >> kShift));
    else
        model = static_cast<BitModel>(model + ((kProbabilityOne - model) >> kShift));
}

}  // namespace sizeway
