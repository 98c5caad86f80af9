// --audio-out, through the built program: the sound goes to the file as it is made, so a long
// run needs no more memory than a short one, and a sound file that cannot be written leaves the
// file that was there and costs neither the summary nor a clear line and status.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/audio/WavFile.h"
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

#if defined(SIZEWAY_PROGRAM)

namespace sizeway {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioOutTest : public ::testing::Test {
  protected:
    // A run of `frames` frames at the start window, its sound to `wav`.
    testing::ProgramRun Run(long frames, const fs::path& wav, std::vector<std::string> extra = {},
                            uint64_t fileSizeLimit = 0) {
        std::vector<std::string> args{
            "--headless", "--frames",   std::to_string(frames),   "--seed",      "1",
            "--no-sync",  "--data-dir", (temp / "data").string(), "--audio-out", wav.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return testing::RunProgram(SIZEWAY_PROGRAM, args, fileSizeLimit);
    }

    testing::TempDirectory temp{"audio-out"};
};

// Twenty times the frames, the same peak: 12,000 frames are 200 s of sound, 70 MB as floats and
// 35 MB in the file, which a run that kept them would show.
TEST_F(AudioOutTest, APeakMemoryThatStaysFlatWithTheRunsLength) {
    const testing::ProgramRun shortRun = Run(600, temp / "short.wav");
    const testing::ProgramRun longRun = Run(12000, temp / "long.wav");
    ASSERT_EQ(shortRun.exitStatus, 0) << shortRun.err;
    ASSERT_EQ(longRun.exitStatus, 0) << longRun.err;
    EXPECT_EQ(fs::file_size(temp / "long.wav"), 44u + 12000u * 735 * 4);
    EXPECT_LT(longRun.peakKilobytes - shortRun.peakKilobytes, 8 * 1024)
        << "peak after 600 frames " << shortRun.peakKilobytes << " KB, after 12,000 "
        << longRun.peakKilobytes << " KB";
}

// A disk that fills while the sound is written (here a file size limit of 64 KB, which the
// sound passes after some 20 frames): the good file of that name stays as it was, nothing is
// left beside it, the summary is written all the same, and the failure is one line, status 1.
TEST_F(AudioOutTest, AFullDiskKeepsTheOldFileAndStillWritesTheSummary) {
    const fs::path out = temp / "out";
    fs::create_directories(out);
    const fs::path wav = out / "race.wav";
    std::string error;
    ASSERT_TRUE(WriteWav(wav.string(), {0.25f, -0.25f, 0.5f, -0.5f}, 44100, 2, error)) << error;
    const std::string before = Bytes(wav);

    const testing::ProgramRun run =
        Run(120, wav, {"--summary", (out / "summary.json").string()}, 64 * 1024);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.err.rfind("--audio-out " + wav.string() + ": cannot write ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("File too large\n"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(Bytes(wav), before) << "the file that was there is kept";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"race.wav", "summary.json"}))
        << "no partial sound file is left";
    std::ifstream summary(out / "summary.json");
    const nlohmann::json json = nlohmann::json::parse(summary, nullptr, false);
    EXPECT_TRUE(json.is_object() && json.contains("races")) << Bytes(out / "summary.json");
}

}  // namespace
}  // namespace sizeway

#endif
