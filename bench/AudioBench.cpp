// Mixing one block of the frame's sound (735 frames: 1/60 s at 44,100 Hz) with N voices
// playing, and the allocations it makes (the goal is none). The voices play at pitches that are
// not whole numbers, so every sample is interpolated, as a coin run's are. And what a frame
// costs a run that keeps no sound: advancing the music loop and N sounds at the pitch 1.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/audio/AudioMixer.h"
#include "core/audio/SoundSynth.h"
#include "support/AllocationCounter.h"

namespace sizeway {
namespace {

constexpr std::size_t kBlockFrames = kAudioSampleRate / 60;

void BM_MixBlock(benchmark::State& state) {
    SoundRecipe recipe;
    recipe.name = "bench";
    SoundTone tone;
    tone.wave = SoundWave::Saw;
    tone.duration = kMaxRecipeSeconds;
    recipe.tones = {tone};
    // A long clip, so no voice ends during the measurement.
    const AudioClip clip = Synthesize(recipe);
    AudioMixer mixer;
    const auto voices = static_cast<std::size_t>(state.range(0));
    std::vector<float> block(2 * kBlockFrames);
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mixer.StopAll();
        for (std::size_t i = 0; i < voices; ++i) {
            mixer.Play(clip, {0.2f, 0.9f + 0.013f * static_cast<float>(i),
                              -0.5f + 0.04f * static_cast<float>(i)});
        }
        state.ResumeTiming();
        const uint64_t before = testing::AllocationCount();
        mixer.Mix(block.data(), kBlockFrames);
        allocations += testing::AllocationCount() - before;
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["voices"] = static_cast<double>(mixer.ActiveVoices());
    state.counters["allocations_per_block"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBlockFrames));
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(24);

void BM_AdvanceWithMusic(benchmark::State& state) {
    AudioClip music;
    music.samples.assign(8 * kAudioSampleRate, 0.0f);  // a silent run's music: its length only
    AudioClip sound;
    sound.samples.assign(kAudioSampleRate / 4, 0.0f);
    AudioMixer mixer;
    VoiceSettings looped;
    looped.loop = true;
    mixer.Play(music, looped);
    const auto voices = static_cast<std::size_t>(state.range(0));
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Sounds keep starting as they end, as they do through a race.
        while (mixer.ActiveVoices() < voices + 1) mixer.Play(sound);
        const uint64_t before = testing::AllocationCount();
        mixer.Advance(kBlockFrames);
        allocations += testing::AllocationCount() - before;
    }
    state.counters["allocations_per_block"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AdvanceWithMusic)->Arg(0)->Arg(4);

}  // namespace
}  // namespace sizeway
