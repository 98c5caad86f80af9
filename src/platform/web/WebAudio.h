#pragma once

// The browser's sound: a Web Audio context fed from the main thread. After each frame the front
// end mixes as much sound as the frame lasted and schedules it right after what is already
// scheduled. Browsers keep a page's sound suspended until the person touches it, so the context
// is resumed by the first tap, click or key; until then the frames' sound is mixed and dropped.
// A schedule that has run ahead by more than a short latency drops the frame's sound too.

#include <array>
#include <cstddef>

#include "core/AudioClip.h"

namespace sizeway {

class AudioMixer;

class WebAudio {
  public:
    /// Makes the audio context and listens for the first touch that may start it; false (the
    /// game plays silent) where the browser has no Web Audio.
    bool Open();
    /// Mixes `seconds` of sound from `mixer` and schedules it while the context runs.
    void Queue(AudioMixer& mixer, float seconds);

  private:
    static constexpr std::size_t kBlockFrames = 1024;

    bool open_ = false;
    double pendingFrames_ = 0;
    std::array<float, 2 * kBlockFrames> block_{};
};

}  // namespace sizeway
