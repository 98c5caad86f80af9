#pragma once

// A sound to play: mono samples in [-1, 1] at the mixer's one fixed rate. Clips are made once
// (synthesized at start-up or converted from 16-bit PCM) and never change while voices read them.
// A clip that nothing will hear keeps only its length: silence costs no memory to play.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sizeway {

/// Frames per second of every clip and of the mix.
constexpr int kAudioSampleRate = 44100;

struct AudioClip {
    /// Mono samples, one per frame.
    std::vector<float> samples;
    /// Frames of silence a clip without samples stands for; 0 for a clip of samples.
    std::size_t silentFrames = 0;

    /// Length in frames: of the samples, or of the silence.
    std::size_t Frames() const { return samples.empty() ? silentFrames : samples.size(); }
    /// Length in seconds.
    double Seconds() const { return static_cast<double>(Frames()) / kAudioSampleRate; }
    /// A clip from 16-bit signed PCM (full scale maps to [-1, 1)).
    static AudioClip FromPcm16(const int16_t* pcm, std::size_t count) {
        AudioClip clip;
        clip.samples.resize(count);
        for (std::size_t i = 0; i < count; ++i) clip.samples[i] = pcm[i] / 32768.0f;
        return clip;
    }
};

}  // namespace sizeway
