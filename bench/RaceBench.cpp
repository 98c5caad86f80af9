// A race of the shipped game, headless, played by the perfect player through pointer events as
// in a `--headless --player perfect` run:
//   BM_RaceFrame   the game-logic cost of one frame while a race runs (both runners, both
//                  roads, the bot, the progress and the HUD; the player's look and the input's
//                  dispatch are outside the timing) and the heap allocations per such frame
//                  (goal: zero);
//   BM_WholeRace   the time to simulate one race from its start to its end, and how many times
//                  faster than real time that is.
// Both report an error and stop when the default scene has no complete game yet.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/Application.h"
#include "app/RaceRecorder.h"
#include "app/players/PerfectPlayer.h"
#include "core/InterfaceInput.h"
#include "core/Preferences.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "core/Storage.h"
#include "core/TypeInfo.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "support/AllocationCounter.h"

namespace sizeway {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames after which a race that has not begun or ended counts as stuck.
constexpr int kStuck = 120 * 60;

// The shipped game in a fresh data directory, with the perfect player at the controls.
class BenchGame {
  public:
    explicit BenchGame(const char* name)
        : storage_(std::filesystem::temp_directory_path() / name),
          preferences_(storage_.DataDirectory() / "prefs.json") {
        std::filesystem::remove_all(storage_.DataDirectory());
        storage_.EnsureDataDirectory();
        Random::Seed(1);
        RegisterAllTypes(types_);
        scene_ = std::make_unique<Scene>();
        scene_->SetStorage(&storage_);
        scene_->SetPreferences(&preferences_);
        std::ostringstream faults;
        if (LoadGameScene(*scene_, types_, DefaultScenePath(), {}, faults) != 0) return;
        recorder_ = std::make_unique<RaceRecorder>(*scene_, 0);
        input_ = std::make_unique<InterfaceInput>(*scene_);
        input_->SetScreenSize(HeadlessFrontEnd::kScreenSize);
    }
    ~BenchGame() {
        recorder_.reset();
        input_.reset();
        scene_.reset();
        std::filesystem::remove_all(storage_.DataDirectory());
    }

    /// Whether the scene holds a game the recorder can watch.
    bool Playable() const { return recorder_ && recorder_->Watching(); }
    bool Racing() const { return recorder_->Racing(); }
    std::size_t RacesEnded() const { return recorder_->Races().size(); }

    /// The player looks and queues its events, the input dispatches them.
    void Look() {
        player_.BeforeFrame(*scene_, *input_);
        input_->Dispatch();
    }
    void Frame() { scene_->RunFrame(kFrame); }
    void Play() {
        Look();
        Frame();
    }
    /// Plays until a race runs; false when none begins.
    bool PlayUntilRacing() {
        for (int i = 0; i < kStuck; ++i) {
            if (Racing()) return true;
            Play();
        }
        return false;
    }

  private:
    Storage storage_;
    Preferences preferences_;
    TypeRegistry types_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<RaceRecorder> recorder_;
    std::unique_ptr<InterfaceInput> input_;
    PerfectPlayer player_;
};

void BM_RaceFrame(benchmark::State& state) {
    BenchGame game("sizeway-bench-race-frame");
    if (!game.Playable() || !game.PlayUntilRacing()) {
        state.SkipWithError("the default scene is not complete yet: no game to race");
        return;
    }
    // Into the race, past the first sections' set-up.
    for (int i = 0; i < 120 && game.Racing(); ++i) game.Play();
    uint64_t allocations = 0;
    int64_t frames = 0;
    // Frames that allocate at all: events (a coin's flight effect, a bot decision's routine, a
    // fall) allocate; a frame in which nothing happens should not.
    int64_t allocatingFrames = 0;
    // The player's pointer events and their dispatch (hit tests, drags), outside the timing.
    uint64_t inputAllocations = 0;
    for (auto _ : state) {
        if (!game.Racing() && !game.PlayUntilRacing()) {
            state.SkipWithError("no further race began");
            return;
        }
        const uint64_t beforeLook = testing::AllocationCount();
        game.Look();
        inputAllocations += testing::AllocationCount() - beforeLook;
        const uint64_t before = testing::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        game.Frame();
        const auto end = std::chrono::steady_clock::now();
        const uint64_t made = testing::AllocationCount() - before;
        allocations += made;
        allocatingFrames += made > 0 ? 1 : 0;
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["allocating_frames"] =
        benchmark::Counter(static_cast<double>(allocatingFrames) / static_cast<double>(frames));
    state.counters["input_allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(inputAllocations) / static_cast<double>(frames));
}
BENCHMARK(BM_RaceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WholeRace(benchmark::State& state) {
    BenchGame game("sizeway-bench-whole-race");
    if (!game.Playable()) {
        state.SkipWithError("the default scene is not complete yet: no game to race");
        return;
    }
    double simulated = 0;
    double spent = 0;
    for (auto _ : state) {
        if (!game.PlayUntilRacing()) {
            state.SkipWithError("no race began");
            return;
        }
        const std::size_t ended = game.RacesEnded();
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        while (game.RacesEnded() == ended && frames < kStuck) {
            game.Play();
            ++frames;
        }
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        simulated += frames * static_cast<double>(kFrame);
        spent += seconds;
    }
    state.counters["race_seconds"] =
        benchmark::Counter(simulated / static_cast<double>(state.iterations()));
    state.counters["times_real_time"] = benchmark::Counter(spent > 0 ? simulated / spent : 0);
}
BENCHMARK(BM_WholeRace)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sizeway
