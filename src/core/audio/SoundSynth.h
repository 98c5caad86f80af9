#pragma once

// Builds clips from recipes. The result depends on the recipe alone (noise comes from a
// generator of its own, not the game's random source), so every run makes the same sounds and
// the game's random draws are untouched.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/audio/AudioClip.h"
#include "core/audio/SoundRecipe.h"

namespace sizeway {

/// Longest clip a recipe may make, in seconds; longer tones are cut there.
constexpr float kMaxRecipeSeconds = 4;
/// Longest clip a looping recipe (music) may make, in seconds.
constexpr float kMaxLoopSeconds = 16;

/// Renders `recipe` at kAudioSampleRate: every tone summed on one timeline, times the recipe's
/// volume, clipped to [-1, 1]. Nonsense values (negative or non-finite times, frequencies
/// outside what can be heard) are clamped, never a fault.
AudioClip Synthesize(const SoundRecipe& recipe);

/// The number of samples Synthesize(recipe) makes, without making them.
std::size_t SynthesizedLength(const SoundRecipe& recipe);

/// A recipe's clip made a stretch at a time, so that its cost can be spread over frames: the
/// same samples as Synthesize, whatever the steps.
class SoundSynthesis {
  public:
    explicit SoundSynthesis(SoundRecipe recipe);
    SoundSynthesis(SoundSynthesis&&) noexcept;
    SoundSynthesis& operator=(SoundSynthesis&&) noexcept;
    ~SoundSynthesis();

    /// Does up to about `samples` samples' work: a held tone's sample is one, a gliding tone's
    /// (a power per sample) several, and the volume's pass over the clip one each at the end.
    /// True once the clip is whole.
    bool Step(std::size_t samples);
    /// True once the clip is whole.
    bool Done() const;
    /// True once a step was taken.
    bool Begun() const { return started_; }
    /// The recipe being made.
    const SoundRecipe& Recipe() const { return recipe_; }
    /// Adds what is left, applies the volume and hands the clip over (once).
    AudioClip Finish();

  private:
    class Tone;

    SoundRecipe recipe_;
    // Made on the first step: a recipe kept but never played takes no room for its samples.
    AudioClip clip_;
    bool started_ = false;
    // The tone being added, recipe_.tones[next_]; then the volume's pass, up to scaled_.
    std::unique_ptr<Tone> tone_;
    std::size_t next_ = 0;
    std::size_t scaled_ = 0;
    uint32_t seed_ = 0;
};

}  // namespace sizeway
