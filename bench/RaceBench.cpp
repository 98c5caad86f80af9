// A race of the shipped game, headless, played by the perfect player through pointer events as
// in a `--headless --player perfect` run:
//   BM_RaceFrame        the game-logic cost of one frame while a race runs (both runners, both
//                       roads, the bot, the progress and the HUD; the player's look and the
//                       input's dispatch are outside the timing) and the heap allocations per
//                       such frame (goal: zero), also without the frame that ends each race
//                       (the save, the level reports and the windows of the outcome);
//   BM_RaceDrawList     what the renderer collects from the scene for one frame of that race
//                       (the main camera, the visible renderers, their matrices and order), and
//                       its heap allocations (goal: zero);
//   BM_WholeRace/L      the time to simulate one whole race of level L (the look and the input
//                       included, as a headless run does them), and how many times faster than
//                       real time that is; L = 26 is the last and one of the longest levels;
//   BM_WholeRaceLevels  levels 1 to 26 raced in turn, one race each, as one iteration: the ratio
//                       to real time over the whole designer's list.
// Saves go to a data directory of their own without waiting for the disk (as with --no-sync).
// They report an error and stop when the default scene has no complete game yet.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>

#include "LevelStart.h"
#include "app/Application.h"
#include "app/players/PerfectPlayer.h"
#include "app/replay/ReplayRecorder.h"
#include "app/run/GameTurn.h"
#include "app/run/RaceRecorder.h"
#include "core/base/Random.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/load/SceneLoader.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "core/ui/InterfaceInput.h"
#include "game/GameRegistry.h"
#include "platform/gl/SceneDrawList.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "progression/PlayerData.h"
#include "progression/SaveLoadMaster.h"
#include "support/AllocationCounter.h"
#include "track/ComplexRoadMaster.h"
#include "track/LevelMaster.h"
#include "track/pool/ObjectPool.h"

namespace sizeway {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames after which a race that has not begun or ended counts as stuck.
constexpr int kStuck = 120 * 60;

// The levels of the shipped scene's designer list.
constexpr int kListedLevels = 26;

// The shipped game in a fresh data directory, with the perfect player at the controls, from
// the first level or from `level`.
class BenchGame {
  public:
    explicit BenchGame(const char* name, int level = 1)
        : storage_(std::filesystem::temp_directory_path() / name),
          preferences_(storage_.DataDirectory() / "prefs.json") {
        SetDurableWrites(false);
        std::filesystem::remove_all(storage_.DataDirectory());
        storage_.EnsureDataDirectory();
        // Whatever ran before in this process, each game starts from the same shared state.
        ComplexRoadMaster::ClearSharedTwinRoadParts();
        ObjectPool::Clear();
        Random::Seed(1);
        RegisterAllTypes(types_);
        scene_ = std::make_unique<Scene>();
        scene_->SetStorage(&storage_);
        scene_->SetPreferences(&preferences_);
        SceneLoader loader(types_);
        std::vector<std::string> errors;
        if (!loader.LoadFile(*scene_, DefaultScenePath(), errors, LoadMode::Check)) return;
        if (!bench::PlaceStart(*scene_, level)) return;
        scene_->EndBuild();
        recorder_ = std::make_unique<RaceRecorder>(*scene_, 0);
        // Recorded as every run is, so the frames below pay for their replay.
        replay_ = std::make_unique<ReplayRecorder>(
            *scene_, *recorder_, Replay{},
            [this](std::string_view bytes) { replayBytes_ += bytes.size(); });
        input_ = std::make_unique<InterfaceInput>(*scene_);
        input_->SetScreenSize(HeadlessFrontEnd::kScreenSize);
    }
    ~BenchGame() {
        replay_.reset();
        recorder_.reset();
        input_.reset();
        scene_.reset();
        std::filesystem::remove_all(storage_.DataDirectory());
        SetDurableWrites(true);
    }

    const Scene& GetScene() const { return *scene_; }
    /// Whether the scene holds a game the recorder can watch.
    bool Playable() const { return recorder_ && recorder_->Watching(); }
    bool Racing() const { return recorder_->Racing(); }
    /// The level of the race that ended last (1-based), 0 before any.
    int LastRaceLevel() const {
        return recorder_->Races().empty() ? 0 : recorder_->Races().back().level;
    }
    std::size_t RacesEnded() const { return recorder_->Races().size(); }

    /// The player looks and queues its events, the input dispatches them.
    void Look() {
        player_.BeforeFrame(*scene_, *input_);
        replay_->Queued(*input_);
        input_->Dispatch();
    }
    void Frame() {
        scene_->RunFrame(kFrame);
        replay_->Ran(++frames_, GameTurn::kFixedTicks);
    }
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
    std::unique_ptr<ReplayRecorder> replay_;
    std::unique_ptr<InterfaceInput> input_;
    PerfectPlayer player_;
    long frames_ = 0;
    std::size_t replayBytes_ = 0;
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
    // The same over the frames after which the race still runs (all but its last).
    uint64_t racingAllocations = 0;
    int64_t racingFrames = 0;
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
        // The frame that ends the race saves, reports and opens the windows; the others only race.
        if (game.Racing()) {
            racingAllocations += made;
            ++racingFrames;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["allocating_frames"] =
        benchmark::Counter(static_cast<double>(allocatingFrames) / static_cast<double>(frames));
    state.counters["allocations_per_frame_before_the_end"] = benchmark::Counter(
        static_cast<double>(racingAllocations) / static_cast<double>(racingFrames));
    state.counters["input_allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(inputAllocations) / static_cast<double>(frames));
}
BENCHMARK(BM_RaceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RaceDrawList(benchmark::State& state) {
    BenchGame game("sizeway-bench-race-draw-list");
    if (!game.Playable() || !game.PlayUntilRacing()) {
        state.SkipWithError("the default scene is not complete yet: no game to race");
        return;
    }
    for (int i = 0; i < 120 && game.Racing(); ++i) game.Play();
    // A phone held upright; the race moves on between collections, outside the timing.
    constexpr float kAspect = 390.0f / 844.0f;
    SceneDrawList list;
    list.Collect(game.GetScene(), kAspect);
    uint64_t allocations = 0;
    int64_t frames = 0;
    std::size_t items = 0;
    for (auto _ : state) {
        if (!game.Racing() && !game.PlayUntilRacing()) {
            state.SkipWithError("no further race began");
            return;
        }
        game.Play();
        const uint64_t before = testing::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        list.Collect(game.GetScene(), kAspect);
        const auto end = std::chrono::steady_clock::now();
        allocations += testing::AllocationCount() - before;
        items += list.Opaque().size() + list.Transparent().size();
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["items_drawn"] =
        benchmark::Counter(static_cast<double>(items) / static_cast<double>(frames));
    state.counters["renderers"] = static_cast<double>(game.GetScene().MeshRenderers().size() +
                                                      game.GetScene().SpriteRenderers().size());
}
BENCHMARK(BM_RaceDrawList)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Game seconds and wall seconds of whole races; the ratio is the simulation's speed.
struct RaceClock {
    double simulated = 0;
    double spent = 0;
    int races = 0;

    /// Plays one race from where it begins to where it ends; false when none begins or ends.
    bool Race(BenchGame& game) {
        if (!game.PlayUntilRacing()) return false;
        const std::size_t ended = game.RacesEnded();
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        while (game.RacesEnded() == ended && frames < kStuck) {
            game.Play();
            ++frames;
        }
        const auto end = std::chrono::steady_clock::now();
        spent += std::chrono::duration<double>(end - start).count();
        simulated += frames * static_cast<double>(kFrame);
        ++races;
        return game.RacesEnded() != ended;
    }

    void Report(benchmark::State& state) const {
        state.counters["race_seconds"] = benchmark::Counter(races > 0 ? simulated / races : 0);
        state.counters["times_real_time"] = benchmark::Counter(spent > 0 ? simulated / spent : 0);
    }
};

void BM_WholeRace(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    RaceClock clock;
    for (auto _ : state) {
        // A fresh game each time: a won race would move on to the next level.
        BenchGame game("sizeway-bench-whole-race", level);
        const double before = clock.spent;
        if (!game.Playable() || !clock.Race(game)) {
            state.SkipWithError("the default scene has no race at this level");
            return;
        }
        if (game.LastRaceLevel() != level) {
            state.SkipWithError("the race was not of the level asked for");
            return;
        }
        state.SetIterationTime(clock.spent - before);
    }
    clock.Report(state);
}
BENCHMARK(BM_WholeRace)
    ->Arg(1)
    ->Arg(kListedLevels)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_WholeRaceLevels(benchmark::State& state) {
    RaceClock clock;
    for (auto _ : state) {
        const double before = clock.spent;
        for (int level = 1; level <= kListedLevels; ++level) {
            BenchGame game("sizeway-bench-whole-race-levels", level);
            if (!game.Playable() || !clock.Race(game)) {
                state.SkipWithError("the default scene has no race at one of its levels");
                return;
            }
        }
        state.SetIterationTime(clock.spent - before);
    }
    clock.Report(state);
}
BENCHMARK(BM_WholeRaceLevels)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sizeway
