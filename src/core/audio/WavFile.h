#pragma once

// 16-bit PCM WAV files: what the headless front end writes a run's mix to, and what tests read
// back to hear it.

#include <cstdint>
#include <string>
#include <vector>

namespace sizeway {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    /// Interleaved samples in [-1, 1].
    std::vector<float> samples;
};

/// Writes interleaved `samples` (clipped to [-1, 1]) as 16-bit PCM, whole or not at all
/// (WavFileWriter); false with `error` set.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              int channels, std::string& error);

/// Reads a 16-bit PCM WAV file; false with `error` saying what was wrong.
bool ReadWav(const std::string& path, WavData& wav, std::string& error);

}  // namespace sizeway
