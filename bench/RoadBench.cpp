// Cost of following a runner along a level's road of N road parts (sections of ten parts of
// ten units). The section and part found last are tried first, so an update costs two span
// tests whatever the length of the track; leaving a part costs a scan of its section and a
// halving search over the sections. An update within the same part allocates nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/object/Scene.h"
#include "support/AllocationCounter.h"
#include "track/ComplexRoadMaster.h"
#include "track/LevelMaster.h"

namespace sizeway {
namespace {

constexpr int kPartsPerSection = 10;
constexpr float kPartLength = 10;
constexpr float kRunnerStep = 0.25f;  // 15 units per second at 60 frames per second

GameObject& SectionTemplate(Scene& scene, int parts) {
    GameObject& root = scene.CreateTemplate("Section");
    auto& section = root.AddComponent<ComplexRoadPart>();
    for (int i = 0; i < parts; ++i) {
        GameObject& object = scene.CreateObject("Part " + std::to_string(i), &root.GetTransform());
        object.GetTransform().SetLocalPosition({0, 0, static_cast<float>(i) * kPartLength});
        auto& part = object.AddComponent<RoadPart>();
        part.roadLength = kPartLength;
        section.roadParts.emplace_back(&part);
    }
    section.totalLength = static_cast<float>(parts) * kPartLength;
    return root;
}

ComplexRoadMaster& BuildRoad(Scene& scene, int parts) {
    auto& level = scene.CreateObject("Level").AddComponent<LevelMaster>();
    GameObject& templ = SectionTemplate(scene, std::min(parts, kPartsPerSection));
    Level track;
    for (int laid = 0; laid < parts; laid += kPartsPerSection) {
        track.complexRoadParts.emplace_back(&templ);
    }
    level.levels = {track};
    auto& road = scene.CreateObject("Road").AddComponent<ComplexRoadMaster>();
    road.levelMaster = &level;
    road.Run();
    return road;
}

// The runner runs the whole track again and again: most updates stay on their part, one in
// forty moves on to the next part, one in four hundred to the next section.
void UpdateCharPosRunningAlong(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    Scene scene;
    ComplexRoadMaster& road = BuildRoad(scene, parts);
    const float end = road.roadLength;
    float pos = 0;
    int changes = 0;
    road.onCurrentRoadPartChanged.AddListener([&](CurrentRoadData) { ++changes; });
    for (int i = 0; i < 1000; ++i) road.UpdateCharPos(pos += kRunnerStep);

    const uint64_t before = testing::AllocationCount();
    for (auto _ : state) {
        pos += kRunnerStep;
        if (pos >= end) pos = kRunnerStep;
        road.UpdateCharPos(pos);
        benchmark::DoNotOptimize(road.currentRoadPart.Get());
    }
    const auto updates = static_cast<double>(state.iterations());
    state.counters["allocs_per_update"] =
        static_cast<double>(testing::AllocationCount() - before) / updates;
    state.counters["part_changes"] = changes;
    state.counters["sections"] = static_cast<double>(road._complexRoadParts.size());
}

// The runner stays on one road part in the middle of the track: the usual update.
void UpdateCharPosWithinOnePart(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    Scene scene;
    ComplexRoadMaster& road = BuildRoad(scene, parts);
    const float middle = static_cast<float>(parts / 2) * kPartLength + 16 + 1;
    road.UpdateCharPos(middle);
    if (!road.currentRoadPart) state.SkipWithError("the runner is on no road part");
    float offset = 0;

    const uint64_t before = testing::AllocationCount();
    for (auto _ : state) {
        offset = offset > 7 ? 0 : offset + kRunnerStep;
        road.UpdateCharPos(middle + offset);
        benchmark::DoNotOptimize(road.currentRoadPart.Get());
    }
    const auto updates = static_cast<double>(state.iterations());
    const auto allocations = static_cast<double>(testing::AllocationCount() - before);
    state.counters["allocs_per_update"] = allocations / updates;
    if (allocations > 0) state.SkipWithError("an update within one part allocated");
}

BENCHMARK(UpdateCharPosRunningAlong)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(UpdateCharPosWithinOnePart)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace sizeway
