// The music in the sound a run writes (--audio-out): it comes in at a race's start and goes at
// its end, under the window that follows, without a click, and the win's jingle stands out over
// it. The music alone is the difference between the run and the same run of a scene without
// music: everything else in the mix is the same to the sample, seeded as it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Application.h"
#include "core/audio/WavFile.h"
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

#if defined(SIZEWAY_PROGRAM)

namespace sizeway {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
// A step of the music alone larger than this at its start or end is a click: a hard start or
// cut jumps by what the music holds at that sample (some 0.02), while its own steepest steps
// (about 0.006, at its ticks) come only once it is well in.
constexpr float kClick = 0.001f;

// One stretch of music: first and last frame that sound.
struct Span {
    std::size_t first, last;
};

class MusicFadeTest : public ::testing::Test {
  protected:
    // Two races of the perfect player, bounded to see the first one's window and the second
    // one's start; the sound goes to `wav`.
    std::vector<float> Run(const std::string& name, const std::string& scene) {
        const fs::path wav = temp / (name + ".wav");
        std::vector<std::string> args{
            "--headless",  "--player",   "perfect",    "--races",
            "2",           "--frames",   "2100",       "--seed",
            "1",           "--no-sync",  "--data-dir", (temp / name).string(),
            "--audio-out", wav.string(), "--scene",    scene};
        const testing::ProgramRun run = testing::RunProgram(SIZEWAY_PROGRAM, args);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        WavData data;
        std::string error;
        EXPECT_TRUE(ReadWav(wav.string(), data, error)) << error;
        EXPECT_EQ(data.channels, 2);
        return data.samples;
    }

    testing::TempDirectory temp{"music-fade"};
};

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stretches where `music` sounds (above the rounding of two 16-bit files), apart where it
// is silent for half a second or more.
std::vector<Span> Spans(const std::vector<float>& music) {
    std::vector<Span> spans;
    const std::size_t frames = music.size() / 2;
    for (std::size_t f = 0; f < frames; ++f) {
        if (std::max(std::fabs(music[2 * f]), std::fabs(music[2 * f + 1])) <= 4.0f / 32768) {
            continue;
        }
        if (spans.empty() || f - spans.back().last > kRate / 2) spans.push_back({f, f});
        spans.back().last = f;
    }
    return spans;
}

// The largest change from one frame to the next, either side, over frames [from, to).
float LargestStep(const std::vector<float>& mix, std::size_t from, std::size_t to) {
    float largest = 0;
    to = std::min(to, mix.size() / 2);
    for (std::size_t f = std::max<std::size_t>(from, 1); f < to; ++f) {
        for (std::size_t side = 0; side < 2; ++side) {
            largest = std::max(largest, std::fabs(mix[2 * f + side] - mix[2 * (f - 1) + side]));
        }
    }
    return largest;
}

double Rms(const std::vector<float>& mix, std::size_t from, std::size_t to) {
    to = std::min(to, mix.size() / 2);
    double sum = 0;
    for (std::size_t i = 2 * from; i < 2 * to; ++i) sum += double(mix[i]) * mix[i];
    return to > from ? std::sqrt(sum / double(2 * (to - from))) : 0;
}

TEST_F(MusicFadeTest, TheMusicComesAndGoesWithoutAClickAndTheWinStandsOut) {
    const std::string shipped = Text(DefaultScenePath());
    const std::string loop = "\"music\":\"music\"";
    const std::size_t at = shipped.find(loop);
    ASSERT_NE(at, std::string::npos) << "the shipped scene names its music loop";
    std::string quiet = shipped;
    quiet.replace(at, loop.size(), "\"music\":\"\"");
    const fs::path quietScene = temp / "no-music.json";
    std::ofstream(quietScene, std::ios::binary) << quiet;

    const std::vector<float> full = Run("full", DefaultScenePath());
    const std::vector<float> bare = Run("bare", quietScene.string());
    ASSERT_EQ(full.size(), bare.size());
    ASSERT_GT(full.size(), 0u);
    std::vector<float> music(full.size());
    for (std::size_t i = 0; i < full.size(); ++i) music[i] = full[i] - bare[i];

    const std::vector<Span> spans = Spans(music);
    ASSERT_EQ(spans.size(), 2u) << "music in each race and none in the window between";
    const std::size_t window = kRate / 20;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE("race " + std::to_string(i + 1));
        const Span& s = spans[i];
        EXPECT_LE(LargestStep(music, s.first - std::min(s.first, window), s.first + window), kClick)
            << "the start at " << double(s.first) / kRate << " s";
        // The second race is still running when the run ends, so only the first one's end.
        if (s.last + window >= music.size() / 2) continue;
        EXPECT_LE(LargestStep(music, s.last - window, s.last + window), kClick)
            << "the end at " << double(s.last) / kRate << " s";
    }

    // The first race is won: its jingle starts as the music begins to go, and stands out over
    // the music as it was during the race and as it is while it goes.
    const Span& race = spans[0];
    const std::size_t fade = kRate / 2;
    const double jingle = Rms(bare, race.last - fade, race.last - fade + kRate);
    const double during = Rms(music, race.first + 4 * kRate, race.first + 8 * kRate);
    const double going = Rms(music, race.last - fade, race.last);
    EXPECT_GT(during, 0.002) << "there is music to hear";
    EXPECT_GT(jingle, 4 * during);
    EXPECT_GT(jingle, 4 * going);
}

}  // namespace
}  // namespace sizeway

#endif
