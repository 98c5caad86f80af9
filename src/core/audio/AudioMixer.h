#pragma once

// A small mixer of voices. Each voice reads one clip at its own volume, pitch (playback rate) and
// pan, and ends at the clip's end, or starts it over when it loops (music). The front end asks
// for the mix in blocks of interleaved stereo frames; mixing a block allocates nothing (the
// voices are a fixed array). When every voice is busy, a new sound takes the place of the
// quietest voice that does not loop, the oldest among equals.
//
// A sound's volume can also glide (Fade): it moves sample by sample from where it is to where it
// is going, so music that comes in or goes out does so without a click, and a sound may end at
// the bottom of its fade.
//
// The sum goes through a peak limiter before it leaves: a burst of sounds at once is turned down
// to the ceiling at the sample it would pass it, and the gain comes back over a tenth of a second
// or so, so the mix never clips and a quiet mix passes untouched.
//
// A voice holds a pointer to its clip: whoever owns clips stops their voices (StopClip) before a
// clip goes. Everything runs on one thread; the desktop and web front ends mix on the main
// thread after each frame and hand the block to the device.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/audio/AudioClip.h"

namespace sizeway {

/// Names one started sound; 0 names none. A finished or replaced sound's id names nothing.
using VoiceId = uint32_t;

/// How a sound plays.
struct VoiceSettings {
    /// Gain, 0 silent, 1 as recorded.
    float volume = 1;
    /// Playback rate: 2 an octave up and twice as fast; clamped to [0.05, 8].
    float pitch = 1;
    /// -1 left only, 0 centre, 1 right only (equal-power).
    float pan = 0;
    /// Starts the clip over at its end until stopped.
    bool loop = false;
};

class AudioMixer {
  public:
    /// Voices that can sound at once.
    static constexpr std::size_t kVoiceCount = 24;
    /// The loudest sample the mix gives out, about -1.1 dBFS: below -1 dBFS also once written
    /// as 16-bit PCM.
    static constexpr float kCeiling = 0.88f;

    /// Starts `clip` with `settings`; 0 when the mixer is muted or the clip is empty.
    VoiceId Play(const AudioClip& clip, VoiceSettings settings = {});
    /// Ends the sound now; harmless for an id that names nothing.
    void Stop(VoiceId id);
    /// Ends every sound.
    void StopAll();
    /// Ends every sound that reads `clip`.
    void StopClip(const AudioClip& clip);
    /// Changes a playing sound; false when `id` names nothing.
    bool SetVolume(VoiceId id, float volume);
    /// Moves a playing sound's volume to `volume` evenly over the next `seconds` of sound (at
    /// once for 0 or less), and ends the sound there when `stopAtEnd`; false when `id` names
    /// nothing. SetVolume ends a fade.
    bool Fade(VoiceId id, float volume, float seconds, bool stopAtEnd = false);
    /// The volume a playing sound has now (mid-fade, where it has got to); 0 when `id` names
    /// nothing.
    float Volume(VoiceId id) const;
    bool SetPitch(VoiceId id, float pitch);
    bool SetPan(VoiceId id, float pan);
    /// True while the sound plays.
    bool IsPlaying(VoiceId id) const;
    /// Where the sound reads in its clip, in samples (fractional at other pitches than 1); -1
    /// when `id` names nothing.
    double PlayPosition(VoiceId id) const;
    /// Sounds playing now.
    std::size_t ActiveVoices() const;

    /// Gain applied to the whole mix.
    void SetMasterVolume(float volume) { masterVolume_ = volume; }
    float MasterVolume() const { return masterVolume_; }
    /// A muted mixer ends every sound and starts none until unmuted.
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    /// Writes the next `frames` frames of interleaved stereo (left, right) to `out`, which holds
    /// 2 × frames floats, limited to [-kCeiling, kCeiling]; voices advance by that much.
    void Mix(float* out, std::size_t frames);
    /// Moves every voice on by `frames` frames exactly as Mix would, without computing the
    /// sound: for a front end with nowhere to send it, so sounds still end when they would.
    void Advance(std::size_t frames);
    /// Frames mixed or advanced since the mixer was made.
    uint64_t MixedFrames() const { return mixedFrames_; }
    /// The limiter's gain now: 1 while the mix stays below the ceiling.
    float LimiterGain() const { return limiterGain_; }

  private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0;
        float pitch = 1;
        float left = 0;
        float right = 0;
        float volume = 0;
        // A fade under way (fadeLength 0: none): from and to which volume, over how many frames,
        // and how many of them are done. Each frame's volume is worked out from the start, so
        // the mix is the same whatever the blocks.
        float fadeFrom = 0;
        float fadeTo = 0;
        uint32_t fadeLength = 0;
        uint32_t fadeDone = 0;
        bool stopAtFadeEnd = false;
        uint64_t startedAt = 0;
        VoiceId id = 0;
        bool loop = false;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    Voice& FreeOrWeakest();
    static void ApplyPan(Voice& voice, float pan);
    static void AdvanceVoice(Voice& voice, std::size_t frames);
    static void MixVoice(Voice& voice, float* out, std::size_t frames);
    static void AdvanceFade(Voice& voice, std::size_t frames);
    void Limit(float* out, std::size_t frames);

    std::array<Voice, kVoiceCount> voices_{};
    uint32_t generation_ = 0;
    uint64_t started_ = 0;
    uint64_t mixedFrames_ = 0;
    float masterVolume_ = 1;
    float limiterGain_ = 1;
    bool muted_ = false;
};

}  // namespace sizeway
