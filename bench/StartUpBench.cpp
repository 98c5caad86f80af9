// Start-up of the shipped game, headless, as a `--headless` run does it: read and build the
// default scene (about 1,500 objects), check its content, wake it and run the first frame (which
// builds the first level's two tracks and opens the start window). Each iteration starts from an
// empty data directory, so it is a first start; the directory's clean-up is outside the timing.
//   BM_StartUp        the whole start-up, to the first frame drawn;
//   BM_LoadScene      the scene description alone: parse and build, nothing woken;
//   BM_LoadSceneWhole the same text with a comment at its end, which the loader leaves to the
//                     parser of whole documents (the plain file is read object by object);
//   BM_CheckContent   the content check over the loaded scene;
//   BM_SoundsMadeAhead the sound clips made ahead a turn at a time once the game runs.
// And the built program as a person starts it, each run a new process from exec to exit:
//   BM_HelpProcess      `sizeway --help`: loading the program and its libraries, nothing else;
//   BM_HeadlessProcess  `sizeway --headless --frames 1` on an empty data directory: start-up to
//                       the first frame, then the way out;
//   BM_WindowProcess    `sizeway --frames 1` (the window module, a window, the first frame
//                       presented) next to `sizeway_bare_window` (a window with the same GLES3
//                       context, one clear, one swap), run in turn; `ratio` is the game's
//                       median time over the bare window's. Skipped without a display (run
//                       it under `xvfb-run -a` where there is none).
// The data directories are made under the temporary folder (TMPDIR): a first start saves, and
// on a disk each save waits for its fsync. SIZEWAY_BENCH_PROGRAM names another build of the
// program to time instead of this one.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "core/audio/SceneAudio.h"
#include "core/base/Random.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/load/SceneLoader.h"
#include "core/load/ScenePlaces.h"
#include "core/object/Hierarchy.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "game/ContentCheck.h"
#include "game/GameRegistry.h"
#include "sound/SoundMaster.h"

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

void BM_LoadSceneWhole(benchmark::State& state) {
    std::optional<std::string> text = ReadTextFile(DefaultScenePath());
    if (!text) {
        state.SkipWithError("the default scene cannot be read");
        return;
    }
    *text += "\n// a note\n";
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>();
        SceneLoader loader(AllTypes());
        std::vector<std::string> errors;
        if (!loader.LoadText(*scene, *text, DefaultScenePath(), errors, LoadMode::Check)) {
            state.SkipWithError("the default scene does not load");
            return;
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneWhole)->Unit(benchmark::kMillisecond);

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

// The shipped game's sound clips made ahead as the turns after the first frame make them
// (SceneAudio::kAheadSamples a turn): the time for all of them, the turns it takes and a turn's
// share (99th percentile; and the first turn's, which makes room for the longest clip, the
// music), which is what a turn grows by meanwhile.
void BM_SoundsMadeAhead(benchmark::State& state) {
    Scene scene;
    SceneLoader loader(AllTypes());
    std::vector<std::string> errors;
    if (!loader.LoadFile(scene, DefaultScenePath(), errors, LoadMode::Check)) {
        state.SkipWithError("the default scene does not load");
        return;
    }
    const SoundMaster* sound = Hierarchy::FindFirst<SoundMaster>(scene.Roots(), true);
    if (!sound || sound->recipes.empty()) {
        state.SkipWithError("the default scene has no sound recipes");
        return;
    }
    double first = 0;
    std::size_t turns = 0;
    std::vector<double> took;
    for (auto _ : state) {
        state.PauseTiming();
        auto audio = std::make_unique<SceneAudio>();
        for (const SoundRecipe& recipe : sound->recipes) audio->AddRecipe(recipe.name, recipe);
        state.ResumeTiming();
        turns = 0;
        for (bool made = true; made; ++turns) {
            const auto start = std::chrono::steady_clock::now();
            made = audio->PrepareAhead(SceneAudio::kAheadSamples);
            const std::chrono::duration<double> turn = std::chrono::steady_clock::now() - start;
            if (turns == 0) first += turn.count();
            took.push_back(turn.count());
        }
        state.PauseTiming();
        audio.reset();
        state.ResumeTiming();
    }
    std::sort(took.begin(), took.end());
    state.counters["turns"] = static_cast<double>(turns - 1);
    state.counters["turn_p99_us"] = took.empty() ? 0 : took[took.size() * 99 / 100] * 1e6;
    state.counters["first_turn_us"] =
        first * 1e6 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_SoundsMadeAhead)->Unit(benchmark::kMillisecond);

#if defined(SIZEWAY_PROGRAM)

extern "C" char** environ;

// Runs `program` with `args`, its output thrown away, and returns the seconds from the spawn to
// its exit; negative when it could not be started or did not end well.
double TimeProcess(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(end - start).count();
}

// The program under test: the one built here, or another build named by SIZEWAY_BENCH_PROGRAM
// (to set two builds side by side on one machine).
std::string Program() {
    const char* other = std::getenv("SIZEWAY_BENCH_PROGRAM");
    return other && *other ? other : SIZEWAY_PROGRAM;
}

const std::filesystem::path kProcessData =
    std::filesystem::temp_directory_path() / "sizeway-bench-process";

void BM_HelpProcess(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = TimeProcess(Program(), {"--help"});
        if (seconds < 0) {
            state.SkipWithError("the program did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_HelpProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HeadlessProcess(benchmark::State& state) {
    for (auto _ : state) {
        std::filesystem::remove_all(kProcessData);
        const double seconds = TimeProcess(
            Program(), {"--headless", "--frames", "1", "--data-dir", kProcessData.string()});
        if (seconds < 0) {
            state.SkipWithError("the headless program did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(kProcessData);
}
BENCHMARK(BM_HeadlessProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_WindowProcess(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    // Medians: a window's start-up waits on the display server and, on a software GL, on
    // every other process of the machine; a few slow runs would move a mean far.
    std::vector<double> game;
    std::vector<double> bare;
    for (auto _ : state) {
        std::filesystem::remove_all(kProcessData);
        const double gameSeconds =
            TimeProcess(Program(), {"--frames", "1", "--data-dir", kProcessData.string()});
        const double bareSeconds = TimeProcess(SIZEWAY_BARE_WINDOW, {});
        if (gameSeconds < 0 || bareSeconds < 0) {
            state.SkipWithError("a window program did not run");
            return;
        }
        game.push_back(gameSeconds);
        bare.push_back(bareSeconds);
        state.SetIterationTime(gameSeconds);
    }
    std::filesystem::remove_all(kProcessData);
    state.counters["bare_ms"] = benchmark::Counter(Median(bare) * 1000);
    state.counters["game_ms"] = benchmark::Counter(Median(game) * 1000);
    state.counters["ratio"] = benchmark::Counter(Median(game) / Median(bare));
}
BENCHMARK(BM_WindowProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

#endif

}  // namespace
}  // namespace sizeway
