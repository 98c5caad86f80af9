// The range coder on its own: what is coded comes back bit for bit whatever the chances it was
// coded with (carries that run through bytes of 0xFF included), an expected bit costs little,
// and a code that is cut, lengthened or damaged never reads past its bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/RangeDecoder.h"
#include "app/replay/RangeEncoder.h"
#include "support/CaseName.h"

namespace sizeway {
namespace {

// How each bit is coded: with an adaptive model, with a chance as given, or at even odds.
enum class Way { Adaptive, Fixed, Direct, Mixed };

struct Stream {
    const char* name;
    Way way;
    int zero;  // the chance of a 0 for Fixed (and for the bits drawn)
    std::size_t bits;
    std::uint32_t seed;
};

std::vector<int> Bits(const Stream& s) {
    std::vector<int> bits;
    std::uint32_t state = s.seed;
    for (std::size_t i = 0; i < s.bits; ++i) {
        state = state * 1664525u + 1013904223u;
        bits.push_back(static_cast<int>((state >> 20) % kProbabilityOne) >= s.zero ? 1 : 0);
    }
    return bits;
}

// The same calls on either half of the coder, so that both see the same models.
template <class Coder>
std::vector<int> Code(Coder& coder, const Stream& s, const std::vector<int>& bits) {
    std::vector<BitModel> models(4, kEvenOdds);
    std::vector<int> out;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        Way way = s.way;
        if (way == Way::Mixed) way = static_cast<Way>(i % 3);
        const int bit = bits[i];
        if (way == Way::Adaptive) out.push_back(coder.Bit(models[i % models.size()], bit));
        if (way == Way::Fixed) out.push_back(coder.Fixed(s.zero, bit));
        if (way == Way::Direct) out.push_back(coder.Direct(bit));
    }
    return out;
}

std::string Encode(const Stream& s, const std::vector<int>& bits) {
    RangeEncoder encoder;
    Code(encoder, s, bits);
    return encoder.Finish();
}

class RangeCoderTest : public ::testing::TestWithParam<Stream> {};

TEST_P(RangeCoderTest, DecodesWhatWasCodedFromExactlyItsBytes) {
    const Stream s = GetParam();
    const std::vector<int> bits = Bits(s);
    const std::string code = Encode(s, bits);
    RangeDecoder decoder(code);
    EXPECT_EQ(Code(decoder, s, std::vector<int>(bits.size(), 0)), bits);
    EXPECT_TRUE(decoder.Whole());
}

TEST_P(RangeCoderTest, ACutLengthenedOrDamagedCodeIsNeverReadPastItsEnd) {
    const Stream s = GetParam();
    const std::vector<int> bits = Bits(s);
    const std::string code = Encode(s, bits);
    const std::vector<int> zeros(bits.size(), 0);
    for (std::size_t size = 0; size < code.size(); ++size) {
        RangeDecoder decoder(std::string_view(code).substr(0, size));
        Code(decoder, s, zeros);
        EXPECT_FALSE(decoder.Whole()) << "cut to " << size;
    }
    {
        const std::string longer = code + '\0';
        RangeDecoder decoder(longer);
        Code(decoder, s, zeros);
        EXPECT_FALSE(decoder.Whole());
    }
    for (std::size_t at = 0; at < code.size(); ++at) {
        std::string damaged = code;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        RangeDecoder decoder(damaged);
        // Damage is read as other bits or seen (the sanitizers watch the reads); a first byte
        // that is not the encoder's is always seen.
        Code(decoder, s, zeros);
        if (at == 0) {
            EXPECT_FALSE(decoder.Whole());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RangeCoderTest,
    ::testing::Values(Stream{"nothing", Way::Adaptive, 2048, 0, 1},
                      Stream{"one_bit", Way::Adaptive, 2048, 1, 2},
                      Stream{"even_odds_adaptive", Way::Adaptive, 2048, 3000, 3},
                      Stream{"mostly_zeros_adaptive", Way::Adaptive, 4000, 5000, 4},
                      Stream{"mostly_ones_adaptive", Way::Adaptive, 60, 5000, 5},
                      Stream{"fixed_near_certain_one", Way::Fixed, 1, 4000, 6},
                      Stream{"fixed_near_certain_zero", Way::Fixed, 4095, 4000, 7},
                      Stream{"fixed_skewed_against", Way::Fixed, 4000, 3000, 8},
                      Stream{"direct", Way::Direct, 2048, 3001, 9},
                      Stream{"mixed_ways", Way::Mixed, 1000, 6000, 10}),
    testing::CaseName{});

TEST(RangeCoder, AnExpectedBitCostsAFractionOfABit) {
    struct Case {
        const char* name;
        Stream stream;
        std::size_t mostBytes;
    };
    const Case cases[] = {
        // Ten thousand equal bits: the model learns them within a few dozen.
        {"equal bits", {"", Way::Adaptive, 4096, 10000, 1}, 24},
        // A bit in 64 is a 1: it carries 0.12 bits a bit; a quarter of a bit is allowed for
        // learning.
        {"rare ones", {"", Way::Adaptive, 4032, 20000, 2}, 20000 / 4 / 8},
        // At even odds nothing can be saved: a bit a bit.
        {"direct", {"", Way::Direct, 2048, 8000, 3}, 1000 + 5},
    };
    for (const Case& c : cases) {
        const std::string code = Encode(c.stream, Bits(c.stream));
        EXPECT_LE(code.size(), c.mostBytes) << c.name;
    }
}

}  // namespace
}  // namespace sizeway
