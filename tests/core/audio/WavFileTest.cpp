// WAV files as the headless front end writes them: what goes in comes back (to 16-bit
// precision, clipped), the file is written block by block and takes its path only once whole,
// and a damaged file is refused with what is wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/audio/WavFile.h"
#include "core/audio/WavFileWriter.h"
#include "support/AllocationCounter.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

TEST(WavFileTest, WhatIsWrittenReadsBack) {
    testing::TempDirectory dir{"wav"};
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
        EXPECT_NEAR(wav.samples[i], expected[i], 1.0 / 16384) << i;
    }
    EXPECT_EQ(std::filesystem::file_size(dir / "a.wav"), 44u + 2 * samples.size());
}

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Four stereo frames at 44,100 Hz, byte for byte: the header of a 16-bit PCM file with its sizes
// filled in, then the samples, little-endian, clipped and rounded to the nearest of 32,767 steps.
const std::vector<float> kFourFrames = {0, 1, -1, 0.5f, -0.25f, 2, -3, 1e-5f};
const std::string kFourFramesFile = std::string(
    "RIFF\x34\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0"
    "data\x10\0\0\0"
    "\0\0\xff\x7f\x01\x80\x00\x40\x00\xe0\xff\x7f\x01\x80\0\0",
    60);

TEST(WavFileTest, TheBytesAreTheSameWholeOrInBlocks) {
    testing::TempDirectory dir{"wav"};
    std::string error;
    ASSERT_TRUE(WriteWav((dir / "whole.wav").string(), kFourFrames, 44100, 2, error)) << error;
    EXPECT_EQ(Bytes(dir / "whole.wav"), kFourFramesFile);
    for (std::size_t block : {1, 3, 8}) {
        WavFileWriter writer((dir / "blocks.wav").string(), 44100, 2);
        ASSERT_TRUE(writer.Open(error)) << error;
        for (std::size_t at = 0; at < kFourFrames.size(); at += block) {
            ASSERT_TRUE(
                writer.Append(kFourFrames.data() + at, std::min(block, kFourFrames.size() - at)));
        }
        ASSERT_TRUE(writer.Finish(error)) << error;
        EXPECT_EQ(Bytes(dir / "blocks.wav"), kFourFramesFile) << "blocks of " << block;
    }
}

// Until the sound is whole the path keeps what it held; a writer given up, or one whose sound
// passed what a WAV file's 32-bit sizes can count, leaves nothing behind.
TEST(WavFileTest, TheFileTakesItsPathOnlyWhenWhole) {
    testing::TempDirectory dir{"wav"};
    const fs::path path = dir / "run.wav";
    std::string error;
    ASSERT_TRUE(WriteWav(path.string(), {0.5f, 0.5f}, 44100, 2, error)) << error;
    const std::string old = Bytes(path);
    {
        WavFileWriter abandoned(path.string(), 44100, 2);
        ASSERT_TRUE(abandoned.Open(error)) << error;
        ASSERT_TRUE(abandoned.Append(kFourFrames.data(), kFourFrames.size()));
        EXPECT_EQ(Bytes(path), old) << "while the sound is being made";
    }
    EXPECT_EQ(Bytes(path), old) << "given up";
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"run.wav"});

    // A limit of 16 bytes stands for the 4 GiB one: 8 samples fit, a ninth does not.
    WavFileWriter full(path.string(), 44100, 2, 16);
    ASSERT_TRUE(full.Open(error)) << error;
    EXPECT_TRUE(full.Append(kFourFrames.data(), kFourFrames.size()));
    EXPECT_FALSE(full.Append(kFourFrames.data(), 1));
    EXPECT_FALSE(full.Append(kFourFrames.data(), 0)) << "a failed writer stays failed";
    EXPECT_EQ(full.DataBytes(), 16u);
    EXPECT_FALSE(full.Finish(error));
    EXPECT_EQ(error, path.string() + ": the sound grew past the 16 bytes one WAV file can hold");
    EXPECT_EQ(Bytes(path), old) << "past the limit";
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"run.wav"});
}

// The limit itself: the RIFF size (36 bytes of header and the samples) still fits in 32 bits
// for the longest stereo sound, and one stereo frame more would not.
TEST(WavFileTest, TheLongestSoundStillHasSizesThatFit) {
    const uint64_t longest = WavFileWriter::MaxFrames(2) * 4;
    EXPECT_LE(36 + longest, 0xffffffffu);
    EXPECT_GT(36 + longest + 4, 0xffffffffu);
}

// However long the sound, appending it allocates nothing: one buffer, reused.
TEST(WavFileTest, AppendingAllocatesNothing) {
    testing::TempDirectory dir{"wav"};
    WavFileWriter writer((dir / "long.wav").string(), 44100, 2);
    std::string error;
    ASSERT_TRUE(writer.Open(error)) << error;
    const std::vector<float> block(2 * 735, 0.125f);
    ASSERT_TRUE(writer.Append(block.data(), block.size()));
    const uint64_t before = testing::AllocationCount();
    for (int frame = 0; frame < 3600; ++frame) {
        ASSERT_TRUE(writer.Append(block.data(), block.size()));
    }
    EXPECT_EQ(testing::AllocationCount(), before) << "a minute of sound";
    ASSERT_TRUE(writer.Finish(error)) << error;
    EXPECT_EQ(fs::file_size(dir / "long.wav"), 44u + 3601u * 735 * 4);
}

TEST(WavFileTest, AnUnwritablePlaceIsAnErrorThatNamesIt) {
    testing::TempDirectory dir{"wav"};
    std::string error;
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
