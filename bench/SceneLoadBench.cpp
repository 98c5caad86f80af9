// Loading large scene descriptions: a generated scene of plain objects (a name and a position
// each), read, built, woken and torn down again, as a run of it does from start to exit. The time
// per object must stay flat as the scene grows (the reported complexity is O(N)); building or
// tearing down with a search per object makes it grow with the square of the count.
//   BM_LoadPlainObjects/N      N objects, each a scene root;
//   BM_LoadPlainChildren/N     one root holding N objects;
//   BM_LoadPlainPairs/N        N / 2 roots, each with one child;
//   BM_LoadReferences/N        N roots, each with a component that refers to one object by its
//                              name (a name lookup per reference).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/load/SceneLoader.h"
#include "core/load/ScenePlaces.h"
#include "core/object/Scene.h"
#include "game/ContentCheck.h"
#include "game/GameRegistry.h"

namespace sizeway {
namespace {

enum class Shape { Roots, Children, Pairs, References };

std::string PlainObject(std::size_t i, const char* prefix) {
    return std::string("{\"name\": \"") + prefix + std::to_string(i) + "\", \"position\": [" +
           std::to_string(i % 100) + ", 0, " + std::to_string(i / 100) + "]}";
}

std::string GeneratedScene(std::size_t count, Shape shape) {
    std::string text = "{\"objects\": [";
    if (shape == Shape::Children) text += "{\"name\": \"Root\", \"children\": [";
    const std::size_t entries = shape == Shape::Pairs ? count / 2 : count;
    for (std::size_t i = 0; i < entries; ++i) {
        if (i) text += ",\n";
        if (shape == Shape::References) {
            text += "{\"name\": \"Runner " + std::to_string(i) +
                    "\", \"components\": [{\"type\": \"ObjMover\", \"fields\": "
                    "{\"settings\": \"Settings\"}}]}";
        } else if (shape == Shape::Pairs) {
            text += "{\"name\": \"Object " + std::to_string(i) + "\", \"children\": [" +
                    PlainObject(i, "Child ") + "]}";
        } else {
            text += PlainObject(i, "Object ");
        }
    }
    if (shape == Shape::Children) text += "]}";
    if (shape == Shape::References) {
        text += ",\n{\"name\": \"Settings\", \"components\": [{\"type\": \"Settings\"}]}";
    }
    text += "]}";
    return text;
}

void LoadGenerated(benchmark::State& state, Shape shape) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::string text = GeneratedScene(count, shape);
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>();
        SceneLoader loader(AllTypes());
        ScenePlaces places;
        std::vector<std::string> errors;
        if (!loader.LoadText(*scene, text, "generated.json", errors, LoadMode::Check, &places)) {
            state.SkipWithError("the generated scene does not load");
            return;
        }
        // The content check runs over every scene a run loads; this one has no game, so it
        // finds that and nothing else.
        benchmark::DoNotOptimize(CheckContent(*scene, places));
        scene->EndBuild();
        scene.reset();
    }
    state.SetComplexityN(state.range(0));
    state.counters["objects"] = static_cast<double>(count);
}

void BM_LoadPlainObjects(benchmark::State& state) {
    LoadGenerated(state, Shape::Roots);
}
BENCHMARK(BM_LoadPlainObjects)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_LoadPlainChildren(benchmark::State& state) {
    LoadGenerated(state, Shape::Children);
}
BENCHMARK(BM_LoadPlainChildren)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_LoadPlainPairs(benchmark::State& state) {
    LoadGenerated(state, Shape::Pairs);
}
BENCHMARK(BM_LoadPlainPairs)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_LoadReferences(benchmark::State& state) {
    LoadGenerated(state, Shape::References);
}
BENCHMARK(BM_LoadReferences)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace sizeway
