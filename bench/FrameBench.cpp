// One frame of a scene of 2,000 objects, each with an updating component and a few routines
// (next-frame, scaled and real-time waits). The steady frame must allocate nothing.

#include <benchmark/benchmark.h>

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "support/AllocationCounter.h"

namespace sizeway {
namespace {

class Busy : public Component {
  public:
    SIZEWAY_COMPONENT(Busy, Component)
    float value = 0;
    EventChannel<float> onValue;

    void Awake() override {
        StartRoutine(EveryFrame());
        StartRoutine(Blink());
        StartRoutine(RealTimer());
        onValue.AddListener(this, &Busy::Take);
    }
    void Update() override { value += GetScene().GetTime().DeltaTime(); }
    void Take(float v) { value = v * 0.5f; }

    Routine EveryFrame() {
        for (;;) {
            onValue.Raise(value);
            co_await NextFrame();
        }
    }
    Routine Blink() {
        for (;;) {
            value += 1;
            co_await WaitForSeconds(0.25f);
        }
    }
    Routine RealTimer() {
        for (;;) {
            co_await WaitForRealSeconds(0.5f);
            co_await EndOfFrame();
        }
    }
};

void BM_SceneFrame(benchmark::State& state) {
    Scene scene;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        GameObject& object = scene.CreateObject("object");
        object.AddComponent<Busy>();
    }
    // Warm up: every list reaches its steady capacity.
    for (int i = 0; i < 120; ++i) scene.RunFrame(1.0f / 60.0f);

    uint64_t before = testing::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        scene.RunFrame(1.0f / 60.0f);
        ++frames;
    }
    uint64_t allocations = testing::AllocationCount() - before;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["objects"] = objects;
}
BENCHMARK(BM_SceneFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sizeway
