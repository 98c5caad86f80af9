#pragma once

// A sound described as data, so designers tune it in the scene description and the program
// builds the clip at start-up (SoundSynth) instead of shipping recordings. A recipe is a few
// tones laid on one timeline; each tone is an oscillator or noise with a pitch sweep and an
// envelope.

#include <cstdint>
#include <string>
#include <vector>

#include "core/reflect/EnumList.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

/// The oscillator of a tone. Noise is white noise through a low-pass filter whose cut-off
/// follows the tone's sweep.
#define SIZEWAY_SOUND_WAVE_MEMBERS(X) \
    X(Sine, 0)                        \
    X(Square, 1)                      \
    X(Triangle, 2)                    \
    X(Saw, 3)                         \
    X(Noise, 4)
SIZEWAY_ENUM(SoundWave, int32_t, SIZEWAY_SOUND_WAVE_MEMBERS)

struct SoundTone {
    SIZEWAY_DECLARE_RECORD(SoundTone)

    SoundWave wave = SoundWave::Sine;
    /// Seconds from the clip's start to the tone's.
    float start = 0;
    /// Seconds the tone lasts.
    float duration = 0.1f;
    /// Seconds of the rise from silence at the start.
    float attack = 0.005f;
    /// Seconds of the fall to silence at the end.
    float release = 0.05f;
    /// Time constant in seconds of an exponential fade over the tone; 0: none (held).
    float decay = 0;
    /// Frequency in Hz at the start and at the end (an exponential glide between).
    float startHz = 440;
    float endHz = 440;
    /// Peak gain of the tone.
    float gain = 0.5f;

    static void Describe(TypeBuilder<SoundTone>& type);
};

struct SoundRecipe {
    SIZEWAY_DECLARE_RECORD(SoundRecipe)

    /// The name sources play it by.
    std::string name;
    /// Gain of the whole clip.
    float volume = 1;
    /// The same sound started again within this many seconds continues a run, each one
    /// `runPitchStep` semitones above the last, up to `runMaxSteps` (a quick row of coins
    /// climbs); 0: no runs.
    float runWindow = 0;
    float runPitchStep = 0;
    int runMaxSteps = 0;
    /// Plays over and over until stopped (music); such a clip may be up to kMaxLoopSeconds
    /// long, and its tones should have faded by its end, where it starts over.
    bool loop = false;
    /// Seconds the clip lasts at least, though its tones end sooner: a loop's period, so it
    /// keeps the beat; 0: as long as its tones.
    float length = 0;
    std::vector<SoundTone> tones;

    static void Describe(TypeBuilder<SoundRecipe>& type);
};

}  // namespace sizeway
