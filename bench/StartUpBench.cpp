// Start-up of the shipped game, headless, as a `--headless` run does it: read and build the
// default scene (about 1,500 objects), check its content, wake it and run the first frame (which
// builds the first level's two tracks and opens the start window). Each iteration starts from an
// empty data directory, so it is a first start; the directory's clean-up is outside the timing.
//   BM_StartUp        the whole start-up, to the first frame drawn;
//   BM_LoadScene      the scene description alone: parse and build, nothing woken;
//   BM_CheckContent   the content check over the loaded scene.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/Application.h"
#include "core/Preferences.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/ScenePlaces.h"
#include "core/Storage.h"
#include "core/TypeInfo.h"
#include "game/ContentCheck.h"
#include "game/GameRegistry.h"

namespace sizeway {
namespace {

const std::filesystem::path kData = std::filesystem::temp_directory_path() / "sizeway-bench-start";

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(kData);
        state.ResumeTiming();
        Storage storage(kData);
        storage.EnsureDataDirectory();
        Preferences preferences(kData / "prefs.json");
        Random::Seed(1);
        auto scene = std::make_unique<Scene>();
        scene->SetStorage(&storage);
        scene->SetPreferences(&preferences);
        std::ostringstream faults;
        if (LoadGameScene(*scene, AllTypes(), DefaultScenePath(), {}, faults) != 0) {
            state.SkipWithError("the default scene does not load");
            return;
        }
        scene->RunFrame(1.0f / 60.0f);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(kData);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

void BM_LoadScene(benchmark::State& state) {
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>();
        SceneLoader loader(AllTypes());
        std::vector<std::string> errors;
        if (!loader.LoadFile(*scene, DefaultScenePath(), errors, LoadMode::Check)) {
            state.SkipWithError("the default scene does not load");
            return;
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

void BM_CheckContent(benchmark::State& state) {
    Scene scene;
    SceneLoader loader(AllTypes());
    ScenePlaces places;
    std::vector<std::string> errors;
    if (!loader.LoadFile(scene, DefaultScenePath(), errors, LoadMode::Check, &places)) {
        state.SkipWithError("the default scene does not load");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CheckContent(scene, places));
}
BENCHMARK(BM_CheckContent)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sizeway
