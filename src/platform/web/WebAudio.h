#pragma once

// The browser's sound: a Web Audio context fed from the main thread. After each turn the front
// end tops the schedule up, in blocks of kBlockFrames, until it reaches kLeadSeconds past the
// audio clock: what a turn mixes follows the clock, not the turn, so a page drawing few frames
// a second (a slow phone, software WebGL) still has sound queued when its next turn comes, and
// a block costs one source node whatever the frame rate; a page whose turns come unevenly
// gets a longer lead after each gap. The blocks' buffers are reused once played. Browsers keep a
// page's sound suspended until the person touches it, so the context is resumed by the first tap,
// click or key; until then the mixer is moved on by each turn's time without being heard.
// `Module.sizewayAudio.gaps` counts the times the schedule ran dry while sound played (a hidden
// page, which runs no turn, is one).

#include <array>
#include <cstddef>

#include "core/audio/AudioClip.h"

namespace sizeway {

class AudioMixer;

class WebAudio {
  public:
    /// Makes the audio context and listens for the first touch that may start it; false (the
    /// game plays silent) where the browser has no Web Audio.
    bool Open();
    /// Schedules sound from `mixer` up to the lead while the context runs; otherwise moves the
    /// mixer on by the turn's `seconds`.
    void Queue(AudioMixer& mixer, float seconds);

    /// Frames in one scheduled block (about 23 ms).
    static constexpr std::size_t kBlockFrames = 1024;
    /// How far ahead of the audio clock the schedule is kept at least: longer than a turn of a
    /// page drawing ten frames a second, short enough for a sound to follow its event.
    static constexpr double kLeadSeconds = 0.1;
    /// The lead grows by half after each gap, up to this, for a page whose turns come unevenly.
    static constexpr double kLongestLeadSeconds = 0.35;
    /// And comes back by this much a turn (from the longest to the shortest in about 20 s at
    /// 60 frames a second).
    static constexpr double kLeadReturnPerTurn = 0.0002;

  private:
    bool open_ = false;
    double lead_ = kLeadSeconds;
    double pendingFrames_ = 0;
    std::array<float, 2 * kBlockFrames> mixed_{};   // interleaved, as the mixer writes
    std::array<float, 2 * kBlockFrames> planar_{};  // left then right, as Web Audio takes
};

}  // namespace sizeway
