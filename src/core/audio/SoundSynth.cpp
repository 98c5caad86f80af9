#include "core/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace sizeway {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kMinHz = 20;
constexpr float kMaxHz = 20000;
// What a gliding tone's sample costs against a held one's: a power (and for noise an
// exponential) per sample against a rotation or a comparison.
constexpr std::size_t kGlideCost = 8;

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

}  // namespace

// One tone added to a clip a stretch of samples at a time. The oscillator's, the filter's and
// the fade's state carry over from one stretch to the next, so the samples are those of one pass.
class SoundSynthesis::Tone {
  public:
    Tone(const SoundTone& tone, float longest, uint32_t seed)
        : wave_(tone.wave), running_{Noise{seed | 1u}} {
        const ToneSpan span = SpanOf(tone, longest);
        duration_ = span.duration;
        first_ = span.first;
        count_ = span.count;
        attack_ = Clean(tone.attack, 0, duration_, 0);
        release_ = Clean(tone.release, 0, duration_ - attack_, 0);
        const float decay = Clean(tone.decay, 0, 60, 0);
        gain_ = Clean(tone.gain, 0, 4, 0);
        fromHz_ = Clean(tone.startHz, kMinHz, kMaxHz, 440);
        toHz_ = Clean(tone.endHz, kMinHz, kMaxHz, 440);
        // A held pitch (most of what the music is made of) needs no power, exponential or sine
        // per sample: the filter's step is one value, and a sine turns by one angle each
        // sample, a rotation of two numbers. The decay's fade multiplies by one factor each
        // sample.
        held_ = fromHz_ == toHz_;
        heldStep_ = static_cast<float>(1 - std::exp(-kTwoPi * fromHz_ / kAudioSampleRate));
        const double turn = kTwoPi * fromHz_ / kAudioSampleRate;
        turnCos_ = std::cos(turn);
        turnSin_ = std::sin(turn);
        fadeStep_ = decay > 0 ? std::exp(-1.0 / (decay * kAudioSampleRate)) : 1;
    }

    bool Done() const { return next_ >= count_; }

    // Adds more of the tone to `out`, for up to `work` (in held samples; see kGlideCost), at
    // least one sample; returns the work done.
    std::size_t Add(std::vector<float>& out, std::size_t work) {
        if (out.size() < first_ + count_) out.resize(first_ + count_, 0.0f);
        const std::size_t cost = held_ ? 1 : kGlideCost;
        const std::size_t end =
            next_ + std::min(std::max<std::size_t>(work / cost, 1), count_ - next_);
        const std::size_t from = next_;
        // The running state is worked on as a local, which the compiler keeps in registers: as
        // members it would be read again after every sample written to `out`.
        Running running = running_;
        for (; next_ < end; ++next_) out[first_ + next_] += Sample(next_, running);
        running_ = running;
        return (end - from) * cost;
    }

  private:
    // What changes from one sample to the next.
    struct Running {
        Noise noise;
        double phase = 0, sine = 0, cosine = 1, fade = 1;
        float filtered = 0;
    };

    float Sample(std::size_t i, Running& run) const {
        const double t = static_cast<double>(i) / kAudioSampleRate;
        float envelope = 1;
        if (attack_ > 0 && t < attack_) envelope = static_cast<float>(t / attack_);
        const double untilEnd = duration_ - t;
        if (release_ > 0 && untilEnd < release_)
            envelope = std::min(envelope, static_cast<float>(untilEnd / release_));
        envelope *= static_cast<float>(run.fade);
        run.fade *= fadeStep_;
        const double hz =
            held_ ? fromHz_
                  : fromHz_ * std::pow(toHz_ / fromHz_, duration_ > 0 ? t / duration_ : 0);
        float sample = 0;
        if (wave_ == SoundWave::Noise) {
            // One-pole low-pass: the cut-off sweeps like a tone's pitch would.
            const float k = held_
                                ? heldStep_
                                : static_cast<float>(1 - std::exp(-kTwoPi * hz / kAudioSampleRate));
            run.filtered += k * (run.noise.Next() - run.filtered);
            sample = run.filtered;
        } else if (held_ && wave_ == SoundWave::Sine) {
            sample = static_cast<float>(run.sine);
            const double nextSine = run.sine * turnCos_ + run.cosine * turnSin_;
            run.cosine = run.cosine * turnCos_ - run.sine * turnSin_;
            run.sine = nextSine;
        } else {
            sample = Oscillator(wave_, run.phase);
            run.phase += hz / kAudioSampleRate;
        }
        return sample * envelope * gain_;
    }

    SoundWave wave_;
    Running running_;
    float duration_ = 0, attack_ = 0, release_ = 0, gain_ = 0, heldStep_ = 0;
    double fromHz_ = 440, toHz_ = 440, turnCos_ = 1, turnSin_ = 0, fadeStep_ = 1;
    bool held_ = true;
    std::size_t first_ = 0, count_ = 0, next_ = 0;
};

AudioClip Synthesize(const SoundRecipe& recipe) {
    return SoundSynthesis(recipe).Finish();
}

SoundSynthesis::SoundSynthesis(SoundSynthesis&&) noexcept = default;
SoundSynthesis& SoundSynthesis::operator=(SoundSynthesis&&) noexcept = default;
SoundSynthesis::~SoundSynthesis() = default;

SoundSynthesis::SoundSynthesis(SoundRecipe recipe) : recipe_(std::move(recipe)) {
    seed_ = 2166136261u;
    for (char c : recipe_.name) seed_ = (seed_ ^ static_cast<uint8_t>(c)) * 16777619u;
}

bool SoundSynthesis::Step(std::size_t samples) {
    if (!started_) {
        started_ = true;
        clip_.samples.assign(LeastLength(recipe_), 0.0f);
    }
    std::size_t made = 0;
    while (made < samples && !Done()) {
        if (next_ < recipe_.tones.size()) {
            if (!tone_) {
                tone_ = std::make_unique<Tone>(recipe_.tones[next_], Longest(recipe_),
                                               seed_ + static_cast<uint32_t>(next_) * 7919u);
            }
            made += tone_->Add(clip_.samples, samples - made);
            if (tone_->Done()) {
                tone_.reset();
                ++next_;
            }
            continue;
        }
        // Every tone is in: the volume, then the clip's bounds.
        const float volume = Clean(recipe_.volume, 0, 4, 1);
        const std::size_t end = scaled_ + std::min(samples - made, clip_.samples.size() - scaled_);
        made += end - scaled_;
        for (; scaled_ < end; ++scaled_) {
            clip_.samples[scaled_] = std::clamp(clip_.samples[scaled_] * volume, -1.0f, 1.0f);
        }
    }
    return Done();
}

bool SoundSynthesis::Done() const {
    return started_ && next_ >= recipe_.tones.size() && scaled_ >= clip_.samples.size();
}

AudioClip SoundSynthesis::Finish() {
    Step(SIZE_MAX);
    return std::move(clip_);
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
