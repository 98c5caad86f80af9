// The replays' figures:
//   BM_ReplayRaces/P   plays back a headless run of three races of player P (0 perfect, 1 novice,
//                      2 random), the scene's loading included, as `sizeway replay` does: how many
//                      times faster than real time that is (goal: 2,000 at least), and the
//                      replay's size for a 30-second race (goal: 2 KB at most), and what the
//                      same replay takes in version 1;
//   BM_ReplayDragBlock packs and unpacks the block of a 30-second race of a finger that moves
//                      every frame at 60 a second (the work of the frame that ends such a race,
//                      and of reading it): the time, and the packed bytes (goal: well under 2 KB).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/replay/BlockPacker.h"
#include "app/replay/ReplayFormat.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/ReplayWriter.h"
#include "core/base/Log.h"
#include "core/io/Storage.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

// Records the run and returns its replay's bytes ("" when the run fails).
std::string RecordRun(const char* player, const fs::path& data) {
    fs::remove_all(data);
    Options options;
    std::string error;
    if (!ParseCommandLine({"--headless", "--no-sync", "--data-dir", data.string(), "--player",
                           player, "--races", "3", "--seed", "1"},
                          options, error))
        return {};
    std::ostringstream out, err;
    if (RunApplication(options, out, err) != 0) return {};
    for (const auto& entry : fs::directory_iterator(data / "replays"))
        return ReadTextFile(entry.path()).value_or("");
    return {};
}

void BM_ReplayRaces(benchmark::State& state) {
    const char* const players[] = {"perfect", "novice", "random"};
    const LogCapture quiet;
    const fs::path data = fs::temp_directory_path() / "sizeway-bench-replay";
    const std::string bytes = RecordRun(players[state.range(0)], data);
    fs::remove_all(data);
    Replay replay;
    std::string error;
    if (bytes.empty() || !ReplayFormat::Read(bytes, replay, error)) {
        state.SkipWithError("no replay was recorded");
        return;
    }
    double spent = 0, simulated = 0;
    for (auto _ : state) {
        std::ostringstream err;
        const auto start = std::chrono::steady_clock::now();
        const PlaybackResult result = PlayReplay(replay, replay.scenePath, err);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result.reproduced) {
            state.SkipWithError("the replay did not reproduce");
            return;
        }
        spent += seconds;
        simulated += static_cast<double>(result.frames) / 60;
        state.SetIterationTime(seconds);
    }
    state.counters["times_real_time"] = benchmark::Counter(spent > 0 ? simulated / spent : 0);
    state.counters["bytes_per_30s_race"] = benchmark::Counter(
        static_cast<double>(bytes.size()) * 1800 / static_cast<double>(replay.Frames()));
    state.counters["version1_bytes_per_30s_race"] =
        benchmark::Counter(static_cast<double>(ReplayFormat::Write(replay, 1).size()) * 1800 /
                           static_cast<double>(replay.Frames()));
}
BENCHMARK(BM_ReplayRaces)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The plain tokens of a 30-second race with a move before every frame, a checkpoint a second.
std::string DragBlockBody() {
    ReplayWriter writer;
    writer.Screen({1080, 1920}, {0, 0, 1080, 1920}, 1);
    writer.Pointer(InterfaceInput::Kind::Down, 0, {540, 900});
    for (int frame = 1; frame <= 1800; ++frame) {
        const double t = frame / 60.0;
        writer.Pointer(InterfaceInput::Kind::Move, 0,
                       {static_cast<float>(std::round(540 + 220 * std::sin(t * 2.03))),
                        static_cast<float>(std::round(900 + 160 * std::sin(t * 2.7 + 1)))});
        writer.Frame(4);
        if (frame % 60 == 0)
            writer.Check(static_cast<std::uint32_t>(frame) * 2654435761u, 0,
                         static_cast<float>(t) * 9);
    }
    writer.RaceEnd(1, "won", 0);
    const std::string_view block = writer.PlainBlock();
    std::size_t at = 1;
    while (static_cast<std::uint8_t>(block[at]) & 0x80) ++at;
    return std::string(block.substr(at + 1));
}

void BM_ReplayDragBlock(benchmark::State& state) {
    const std::string body = DragBlockBody();
    std::string packed, back;
    for (auto _ : state) {
        if (!BlockPacker::Pack(body, packed) || !BlockPacker::Unpack(packed, body.size(), back)) {
            state.SkipWithError("the block did not pack");
            return;
        }
        benchmark::DoNotOptimize(back.data());
    }
    state.counters["plain_bytes"] = benchmark::Counter(static_cast<double>(body.size()));
    state.counters["packed_bytes"] = benchmark::Counter(static_cast<double>(packed.size()));
}
BENCHMARK(BM_ReplayDragBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sizeway
