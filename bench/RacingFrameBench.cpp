// One racing frame of the shipped game at a chosen level, headless, played by the perfect player
// as in a `--headless --player perfect` run but without a data directory (nothing is saved, so
// the frame's cost is the engine's and the game's, not the disk's):
//   BM_RacingFrame/0   the first level;
//   BM_RacingFrame/1   the busiest level of the level list (the most road parts, so the most
//                      colliders, kinematic bodies and components).
// The player's look and the input's dispatch are outside the timing. When a race ends the game
// is built afresh at the same level, outside the timing too. Counters: heap allocations per
// frame, the level raced (1-based), the colliders registered with the physics world, and per
// frame the moving colliders and those whose shapes the last physics step had to re-read.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "LevelStart.h"
#include "app/Application.h"
#include "app/players/GameView.h"
#include "app/players/PerfectPlayer.h"
#include "app/report/LevelFacts.h"
#include "app/run/RaceRecorder.h"
#include "core/base/Random.h"
#include "core/load/SceneLoader.h"
#include "core/object/Scene.h"
#include "core/physics/PhysicsWorld.h"
#include "core/ui/InterfaceInput.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "progression/PlayerSaveLoadData.h"
#include "progression/SaveLoadMaster.h"
#include "support/AllocationCounter.h"
#include "track/ComplexRoadMaster.h"
#include "track/LevelMaster.h"
#include "track/pool/ObjectPool.h"

namespace sizeway {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames after which a race that has not begun counts as stuck.
constexpr int kStuck = 120 * 60;

// The 0-based index of the level with the most road parts.
int BusiestLevel() {
    Scene scene;
    SceneLoader loader(AllTypes());
    std::vector<std::string> errors;
    if (!loader.LoadFile(scene, DefaultScenePath(), errors, LoadMode::Check)) return -1;
    int busiest = -1;
    int most = -1;
    for (const LevelFacts& facts : ReadLevelFacts(scene)) {
        int parts = 0;
        for (const auto& kind : facts.parts) parts += kind.second;
        if (parts > most) {
            most = parts;
            busiest = facts.number - 1;
        }
    }
    return busiest;
}

// The shipped game set to start at one level, with the perfect player at the controls.
class LevelGame {
  public:
    explicit LevelGame(int level) {
        ComplexRoadMaster::ClearSharedTwinRoadParts();
        ObjectPool::Clear();
        Random::Seed(1);
        scene_ = std::make_unique<Scene>();
        SceneLoader loader(AllTypes());
        std::vector<std::string> errors;
        if (!loader.LoadFile(*scene_, DefaultScenePath(), errors, LoadMode::Check)) return;
        if (!bench::PlaceStart(*scene_, level + 1)) return;
        scene_->EndBuild();
        recorder_ = std::make_unique<RaceRecorder>(*scene_, 0);
        input_ = std::make_unique<InterfaceInput>(*scene_);
        input_->SetScreenSize(HeadlessFrontEnd::kScreenSize);
    }
    ~LevelGame() {
        recorder_.reset();
        input_.reset();
        scene_.reset();
    }

    bool Playable() const { return recorder_ && recorder_->Watching(); }
    bool Racing() const { return recorder_->Racing(); }
    Scene& GetScene() { return *scene_; }

    void Look() {
        player_.BeforeFrame(*scene_, *input_);
        input_->Dispatch();
    }
    void Frame() { scene_->RunFrame(kFrame); }
    void Play() {
        Look();
        Frame();
    }
    /// Plays until a race runs, then on into it past the first sections' set-up; false when no
    /// race begins.
    bool EnterRace() {
        int frames = 0;
        for (; frames < kStuck && !Racing(); ++frames) Play();
        if (!Racing()) return false;
        for (int i = 0; i < 120 && Racing(); ++i) Play();
        return Racing();
    }

  private:
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<RaceRecorder> recorder_;
    std::unique_ptr<InterfaceInput> input_;
    PerfectPlayer player_;
};

void BM_RacingFrame(benchmark::State& state) {
    const int level = state.range(0) == 0 ? 0 : BusiestLevel();
    auto game = std::make_unique<LevelGame>(level);
    if (!game->Playable() || !game->EnterRace()) {
        state.SkipWithError("the default scene has no level to race there");
        return;
    }
    uint64_t allocations = 0;
    int64_t frames = 0;
    double colliders = 0;
    // Moving colliders, and those whose shapes the frame's last physics step re-read.
    double moving = 0;
    double refreshed = 0;
    for (auto _ : state) {
        if (!game->Racing()) {
            game.reset();
            game = std::make_unique<LevelGame>(level);
            if (!game->Playable() || !game->EnterRace()) {
                state.SkipWithError("the race did not begin again");
                return;
            }
        }
        game->Look();
        const uint64_t before = testing::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        game->Frame();
        const auto end = std::chrono::steady_clock::now();
        allocations += testing::AllocationCount() - before;
        refreshed += static_cast<double>(game->GetScene().Physics().ShapesRefreshed());
        moving += static_cast<double>(game->GetScene().Physics().MovingColliderCount());
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    colliders = static_cast<double>(game->GetScene().Physics().ColliderCount());
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["level"] = level + 1;
    state.counters["moving_colliders"] = moving / static_cast<double>(frames);
    state.counters["shapes_refreshed"] = refreshed / static_cast<double>(frames);
    state.counters["colliders"] = colliders;
}
BENCHMARK(BM_RacingFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sizeway
