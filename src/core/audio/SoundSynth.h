#pragma once

// Builds clips from recipes. The result depends on the recipe alone (noise comes from a
// generator of its own, not the game's random source), so every run makes the same sounds and
// the game's random draws are untouched.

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

}  // namespace sizeway
