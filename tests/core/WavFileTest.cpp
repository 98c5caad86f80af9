// WAV files as the headless front end writes them: what goes in comes back (to 16-bit
// precision, clipped), and a damaged file is refused with what is wrong.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/WavFile.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

TEST(WavFileTest, WhatIsWrittenReadsBack) {
    testing::TempDirectory dir{"wav"};
    // 2 and -3 lie outside the range -1 to 1, so they must come back as 1 and -1; the other values
    // survive apart from rounding.
    const std::vector<float> samples = {0, 0.5f, -0.5f, 1, -1, 2, -3, 0.25f};
    std::string error;
    ASSERT_TRUE(WriteWav((dir / "a.wav").string(), samples, 44100, 2, error)) << error;
    WavData wav;
    ASSERT_TRUE(ReadWav((dir / "a.wav").string(), wav, error)) << error;
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.channels, 2);
    const std::vector<float> expected = {0, 0.5f, -0.5f, 1, -1, 1, -1, 0.25f};
    ASSERT_EQ(wav.samples.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The tolerance is two 16-bit steps of 1/32768, which leaves room for rounding and for a
        // full scale of either 32767 or 32768.
        EXPECT_NEAR(wav.samples[i], expected[i], 1.0 / 16384) << i;
    }
    // 44 header bytes plus two per value, counted over both channels: 8 values give 60 bytes.
    EXPECT_EQ(std::filesystem::file_size(dir / "a.wav"), 44u + 2 * samples.size());
}

TEST(WavFileTest, AnUnwritablePlaceIsAnErrorThatNamesIt) {
    testing::TempDirectory dir{"wav"};
    std::string error;
    // Nothing creates no/such first, so this holds only while WriteWav makes no folders itself.
    EXPECT_FALSE(WriteWav((dir / "no/such/dir.wav").string(), {0}, 44100, 2, error));
    EXPECT_NE(error.find("no/such/dir.wav"), std::string::npos) << error;
}

TEST(WavFileTest, DamagedFilesAreRefusedWithTheReason) {
    testing::TempDirectory dir{"wav"};
    std::string good;
    {
        std::string error;
        ASSERT_TRUE(WriteWav((dir / "good.wav").string(), {0.1f, 0.2f}, 44100, 2, error));
        std::ifstream in(dir / "good.wav", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The good file has 48 bytes. A cut at 30 falls inside the 16-byte format chunk body that
    // starts at 20, a cut at 36 falls right after it, and byte 20 is the low byte of the format
    // tag, where 3 means float.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a RIFF WAVE file"},
        {"text", "hello, this is not sound at all", "not a RIFF WAVE file"},
        {"cut short", good.substr(0, 30), "runs past the end"},
        {"float samples", good.substr(0, 20) + '\3' + good.substr(21), "only 16-bit"},
        {"no data", good.substr(0, 36), "no data chunk"},
    };
    for (const auto& c : cases) {
        const auto path = dir / "bad.wav";
        // The unnamed stream closes at the end of the statement, so the bytes are written out
        // before ReadWav opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        WavData wav;
        std::string error;
        EXPECT_FALSE(ReadWav(path.string(), wav, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    WavData wav;
    std::string error;
    EXPECT_FALSE(ReadWav((dir / "missing.wav").string(), wav, error));
}

}  // namespace
}  // namespace sizeway
