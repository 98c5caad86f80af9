// Building a level of the shipped game, headless: the first frame of a fresh game placed at a
// level builds that level's two tracks from their templates (every road part, collectable and
// obstacle a tree copy) and opens the start window.
//   BM_LevelBuild/L  the time of that first frame and its heap allocations, for level L (1, and
//                    26: the last of the designer's list and one of the longest).
// Loading the scene and placing the game at the level are outside the timing. Saves go to a data
// directory of their own without waiting for the disk (as with --no-sync).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LevelStart.h"
#include "app/Application.h"
#include "core/base/Random.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/load/SceneLoader.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "game/GameRegistry.h"
#include "support/AllocationCounter.h"
#include "track/ComplexRoadMaster.h"
#include "track/pool/ObjectPool.h"

namespace sizeway {
namespace {

void BM_LevelBuild(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "sizeway-bench-level-build";
    TypeRegistry types;
    RegisterAllTypes(types);
    SetDurableWrites(false);
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        auto storage = std::make_unique<Storage>(data);
        storage->EnsureDataDirectory();
        auto preferences = std::make_unique<Preferences>(data / "prefs.json");
        // Whatever ran before in this process, each game starts from the same shared state.
        ComplexRoadMaster::ClearSharedTwinRoadParts();
        ObjectPool::Clear();
        Random::Seed(1);
        auto scene = std::make_unique<Scene>();
        scene->SetStorage(storage.get());
        scene->SetPreferences(preferences.get());
        SceneLoader loader(types);
        std::vector<std::string> errors;
        if (!loader.LoadFile(*scene, DefaultScenePath(), errors, LoadMode::Check) ||
            !bench::PlaceStart(*scene, level)) {
            state.SkipWithError("the default scene has no game at this level");
            break;
        }
        state.ResumeTiming();
        const uint64_t before = testing::AllocationCount();
        scene->EndBuild();
        scene->RunFrame(1.0f / 60.0f);
        allocations += testing::AllocationCount() - before;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
    SetDurableWrites(true);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelBuild)->Arg(1)->Arg(26)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sizeway
