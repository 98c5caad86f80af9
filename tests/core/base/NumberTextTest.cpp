// The portable number text against the standard library's std::to_chars, which the desktop has:
// the save text must come out byte for byte the same on a platform without it.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/base/NumberText.h"

namespace sizeway {
namespace {

// The reference text. std::to_chars writes no terminating zero, so the string must end at the
// returned pointer. The shortest form of a double takes at most 24 characters, so 64 bytes are
// enough for both types.
template <class T>
std::string Expected(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Values where the choice of digits or of notation is decided: powers of two (the gap below is
// half the gap above), the ends of the range, numbers where fixed and scientific text have the
// same length, numbers a save holds.
std::vector<float> EdgeFloats() {
    // At 1e-3f the fixed "0.001" and the scientific "1e-03" are both five characters long, and
    // to_chars then prefers fixed; at 1e-4f "1e-04" is shorter than "0.0001" and wins. Some
    // entries name the same float twice, which does no harm.
    std::vector<float> values = {0.1f,
                                 0.2f,
                                 0.3f,
                                 1.0f / 3,
                                 2.0f / 3,
                                 0.5f,
                                 1.5f,
                                 100,
                                 1e-5f,
                                 1e-4f,
                                 1e-3f,
                                 123456789.0f,
                                 1.2345678e12f,
                                 1e15f,
                                 1e16f,
                                 3.4028235e38f,
                                 1.17549435e-38f,
                                 1e-45f,
                                 7.038531e-26f,
                                 8.589973e9f,
                                 2.0f / 30,
                                 0.09999999f,
                                 1e10f,
                                 9.999999e9f,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min()};
    // From the smallest denormal, 2^-149, to the largest power of two a float holds, each with its
    // two neighbours. The neighbour below 2^-149 is zero.
    for (int e = -149; e <= 127; ++e) {
        values.push_back(std::ldexp(1.0f, e));
        values.push_back(std::nextafter(std::ldexp(1.0f, e), 0.0f));
        values.push_back(
            std::nextafter(std::ldexp(1.0f, e), std::numeric_limits<float>::infinity()));
    }
    // The decades a float can reach. 1e-45 is not representable and rounds to the smallest
    // denormal.
    for (int e = -45; e <= 38; ++e) {
        const float p = std::pow(10.0f, static_cast<float>(e));
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0f));
        values.push_back(std::nextafter(p, std::numeric_limits<float>::infinity()));
    }
    return values;
}

TEST(NumberTextTest, FloatsAreWrittenAsToCharsWritesThem) {
    std::vector<float> values = EdgeFloats();
    // A fixed seed, and a generator whose output the standard defines, so a failure comes back on
    // the next run.
    std::mt19937 random(20261224);
    for (int i = 0; i < 400000; ++i) {
        // Random bits rather than random values, so that all exponents are hit equally often.
        // About one pattern in 256 is an infinity or a NaN and is skipped.
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
    }
    // Every float from 0 to 4 in steps of 1/1024, and the game's usual magnitudes densely.
    for (int i = 0; i <= 4096; ++i) values.push_back(static_cast<float>(i) / 1024);
    // 0x3f800000 is 1.0f, and counting its bits up visits neighbouring floats without a gap, here
    // up to about 1.012.
    for (uint32_t bits = 0x3f800000u; bits < 0x3f800000u + 100000; ++bits) {
        values.push_back(std::bit_cast<float>(bits));
    }
    int faults = 0;
    for (float value : values) {
        // Negating covers the sign for every value, and turns the zero in the list into -0.
        for (float v : {value, -value}) {
            const std::string got = FormatShortest(v);
            const std::string want = Expected(v);
            // The count rises only on a mismatch and goes on past ten, so the log stays short
            // while the final check still reports the full number.
            if (got != want && ++faults <= 10) {
                ADD_FAILURE() << "bits " << std::hex << std::bit_cast<uint32_t>(v) << ": " << got
                              << " instead of " << want;
            }
        }
    }
    EXPECT_EQ(faults, 0);
}

TEST(NumberTextTest, DoublesAreWrittenAsToCharsWritesThem) {
    std::vector<double> values = {0.1,
                                  0.3,
                                  1.0 / 3,
                                  5e-324,
                                  1.7976931348623157e308,
                                  2.2250738585072014e-308,
                                  1e22,
                                  1e23,
                                  9007199254740993.0,
                                  123456.789,
                                  1e-7,
                                  29.5};
    // Steps of 7 from the smallest denormal double give 300 powers of two, the last being 2^1019.
    for (int e = -1074; e <= 1023; e += 7) values.push_back(std::ldexp(1.0, e));
    std::mt19937_64 random(20261224);
    for (int i = 0; i < 40000; ++i) {
        const double value = std::bit_cast<double>(static_cast<uint64_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
    }
    // Seconds and metres as a summary holds them.
    std::uniform_real_distribution<double> plain(0, 1000);
    // The standard leaves the distribution's algorithm open, so these values may differ between
    // libraries; the expected text is made from the same value, so the check still holds.
    for (int i = 0; i < 40000; ++i) values.push_back(plain(random));
    int faults = 0;
    for (double value : values) {
        const std::string got = FormatShortest(value);
        const std::string want = Expected(value);
        if (got != want && ++faults <= 10) {
            ADD_FAILURE() << std::hexfloat << value << ": " << got << " instead of " << want;
        }
    }
    EXPECT_EQ(faults, 0);
}

// The sign is kept on zero and infinity.
TEST(NumberTextTest, ZeroInfinityAndNotANumber) {
    EXPECT_EQ(FormatShortest(0.0f), "0");
    EXPECT_EQ(FormatShortest(-0.0f), "-0");
    EXPECT_EQ(FormatShortest(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(FormatShortest(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(FormatShortest(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// Rounding goes by the exact binary value, not by the decimal as typed: 0.15 is stored slightly
// below and gives "0.1", 0.05 slightly above and also gives "0.1". 0.25 is a true tie and goes to
// the even digit, "0.2", while 99.95 carries into a new digit, "100.0".
TEST(NumberTextTest, FixedTextMatchesToCharsWithOneDecimal) {
    for (double value : {0.0, 0.05, 0.15, 0.25, 12.3, 99.95, 100.0, 33.3, 66.7, 1e6, -2.5}) {
        char buffer[64];
        auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
        EXPECT_EQ(FormatFixed(value, 1), std::string(buffer, result.ptr)) << value;
    }
}

TEST(NumberTextTest, ParsingTakesWholeDecimalNumbersOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // A leading minus or point is accepted, but a plus, surrounding blanks, hexadecimal, a missing
    // exponent, a value too large for a double and "nan" are all refused.
    const Case cases[] = {
        {"12.5", true, 12.5}, {"-3", true, -3},    {"3e-2", true, 0.03}, {".5", true, 0.5},
        {"0", true, 0},       {"", false, 0},      {" 1", false, 0},     {"1 ", false, 0},
        {"+1", false, 0},     {"0x10", false, 0},  {"1e", false, 0},     {"-", false, 0},
        {"abc", false, 0},    {"1e999", false, 0}, {"1.2.3", false, 0},  {"nan", false, 0},
    };
    for (const Case& c : cases) {
        // The 42 shows that a refused text leaves the output as it was.
        double out = 42;
        EXPECT_EQ(ParseDouble(c.text, out), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(out, c.ok ? c.value : 42) << c.text;
    }
}

}  // namespace
}  // namespace sizeway
