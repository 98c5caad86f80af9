#include "core/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sizeway {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kMinHz = 20;
constexpr float kMaxHz = 20000;

float Clean(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// A small xorshift: the same noise for the same recipe, whatever the game drew before.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

float Oscillator(SoundWave wave, double phase) {
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case SoundWave::Square:
            return cycle < 0.5 ? 1.0f : -1.0f;
        case SoundWave::Triangle:
            return static_cast<float>(cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle);
        case SoundWave::Saw:
            return static_cast<float>(2 * cycle - 1);
        default:
            return static_cast<float>(std::sin(kTwoPi * cycle));
    }
}

// Where a tone lies on the clip's timeline, in samples.
struct ToneSpan {
    float duration;  // seconds, as cleaned
    std::size_t first;
    std::size_t count;
};

ToneSpan SpanOf(const SoundTone& tone, float longest) {
    const float start = Clean(tone.start, 0, longest, 0);
    const float duration = Clean(tone.duration, 0, longest - start, 0);
    return {duration, static_cast<std::size_t>(start * kAudioSampleRate),
            static_cast<std::size_t>(duration * kAudioSampleRate)};
}

float Longest(const SoundRecipe& recipe) {
    return recipe.loop ? kMaxLoopSeconds : kMaxRecipeSeconds;
}

// The samples of the recipe's least length.
std::size_t LeastLength(const SoundRecipe& recipe) {
    const float longest = Longest(recipe);
    return static_cast<std::size_t>(Clean(recipe.length, 0, longest, 0) * kAudioSampleRate);
}

void AddTone(const SoundTone& tone, float longest, std::vector<float>& out, uint32_t seed) {
    const ToneSpan span = SpanOf(tone, longest);
    const float duration = span.duration;
    const float attack = Clean(tone.attack, 0, duration, 0);
    const float release = Clean(tone.release, 0, duration - attack, 0);
    const float decay = Clean(tone.decay, 0, 60, 0);
    const float gain = Clean(tone.gain, 0, 4, 0);
    const double fromHz = Clean(tone.startHz, kMinHz, kMaxHz, 440);
    const double toHz = Clean(tone.endHz, kMinHz, kMaxHz, 440);
    const std::size_t first = span.first, count = span.count;
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    Noise noise{seed | 1u};
    double phase = 0;
    float filtered = 0;
    // A held pitch (most of what the music is made of) needs no power, exponential or sine per
    // sample: the filter's step is one value, and a sine turns by one angle each sample, a
    // rotation of two numbers. The decay's fade multiplies by one factor each sample.
    const bool held = fromHz == toHz;
    const auto heldStep = static_cast<float>(1 - std::exp(-kTwoPi * fromHz / kAudioSampleRate));
    const double turn = kTwoPi * fromHz / kAudioSampleRate;
    const double turnCos = std::cos(turn), turnSin = std::sin(turn);
    double sine = 0, cosine = 1;
    const double fadeStep = decay > 0 ? std::exp(-1.0 / (decay * kAudioSampleRate)) : 1;
    double fade = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kAudioSampleRate;
        float envelope = 1;
        if (attack > 0 && t < attack) envelope = static_cast<float>(t / attack);
        const double untilEnd = duration - t;
        if (release > 0 && untilEnd < release)
            envelope = std::min(envelope, static_cast<float>(untilEnd / release));
        envelope *= static_cast<float>(fade);
        fade *= fadeStep;
        const double hz =
            held ? fromHz : fromHz * std::pow(toHz / fromHz, duration > 0 ? t / duration : 0);
        float sample = 0;
        if (tone.wave == SoundWave::Noise) {
            // One-pole low-pass: the cut-off sweeps like a tone's pitch would.
            const float k =
                held ? heldStep : static_cast<float>(1 - std::exp(-kTwoPi * hz / kAudioSampleRate));
            filtered += k * (noise.Next() - filtered);
            sample = filtered;
        } else if (held && tone.wave == SoundWave::Sine) {
            sample = static_cast<float>(sine);
            const double nextSine = sine * turnCos + cosine * turnSin;
            cosine = cosine * turnCos - sine * turnSin;
            sine = nextSine;
        } else {
            sample = Oscillator(tone.wave, phase);
            phase += hz / kAudioSampleRate;
        }
        out[first + i] += sample * envelope * gain;
    }
}

}  // namespace

AudioClip Synthesize(const SoundRecipe& recipe) {
    AudioClip clip;
    clip.samples.assign(LeastLength(recipe), 0.0f);
    uint32_t seed = 2166136261u;
    for (char c : recipe.name) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
    for (std::size_t i = 0; i < recipe.tones.size(); ++i) {
        AddTone(recipe.tones[i], Longest(recipe), clip.samples,
                seed + static_cast<uint32_t>(i) * 7919u);
    }
    const float volume = Clean(recipe.volume, 0, 4, 1);
    for (float& sample : clip.samples) sample = std::clamp(sample * volume, -1.0f, 1.0f);
    return clip;
}

std::size_t SynthesizedLength(const SoundRecipe& recipe) {
    std::size_t length = LeastLength(recipe);
    for (const SoundTone& tone : recipe.tones) {
        const ToneSpan span = SpanOf(tone, Longest(recipe));
        length = std::max(length, span.first + span.count);
    }
    return length;
}

}  // namespace sizeway
