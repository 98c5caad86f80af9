#pragma once

// A binary range coder's reading half: decodes what RangeEncoder wrote, bit by bit, with the
// same models adapted the same way. It never reads past its bytes: a code that runs out, that
// does not begin as the encoder begins every code, or that leaves bytes over is not whole().

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/replay/RangeEncoder.h"

namespace sizeway {

class RangeDecoder {
  public:
    /// Starts reading `bytes` (which must outlive the decoder).
    explicit RangeDecoder(std::string_view bytes);

    /// The next bit, coded with `model`'s probability; adapts the model. `bit` is not used.
    int Bit(BitModel& model, int bit = 0);
    /// The next bit, coded with `zero`, the probability that it is 0.
    int Fixed(int zero, int bit = 0);
    /// The next bit, coded at even odds.
    int Direct(int bit = 0);
    /// Whether the code so far was read from the bytes it had (not past their end).
    bool Within() const { return !overrun_ && started_; }
    /// Whether the code was read whole: begun right, nothing read past the end, nothing left.
    bool Whole() const { return Within() && at_ == bytes_.size(); }

  private:
    std::uint8_t Next();
    void Normalize();

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool overrun_ = false;
    bool started_ = false;
    std::uint32_t code_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
};

}  // namespace sizeway
