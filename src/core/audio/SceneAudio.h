#pragma once

// The scene's sound: the mixer the front end drains, the clips by name, and the listener that
// places sounds made in the world. A sound from the listener's side plays as it is; one from
// the other lane (the bot's) plays quieter and panned to that side.
//
// Clips live as long as the scene audio (or until replaced or cleared, which stops the voices
// that read them first), so a voice's clip pointer is never left dangling. A clip given as a
// recipe is synthesized when it is first played or looked up, so starting the game costs no
// synthesis (the mix runs on the game's thread, so nothing else reads a clip meanwhile). Once
// the game runs, PrepareAhead makes the waiting clips a little at a time, so that a sound's
// first play (the first race's music, steps and blows) seldom has to make its clip then.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/audio/AudioClip.h"
#include "core/audio/AudioMixer.h"
#include "core/audio/SoundRecipe.h"
#include "core/audio/SoundSynth.h"
#include "core/object/Handle.h"
#include "core/object/Transform.h"

namespace sizeway {

/// How a sound's world position changes how it plays.
struct ListenerSettings {
    /// Where the listener is; without one, every sound plays as if at the listener.
    Handle<Transform> listener;
    /// Sideways distance (along x) at which a sound counts as fully on the other side.
    float sideDistance = 5;
    /// Gain of a sound fully on the other side.
    float sideVolume = 0.45f;
    /// Pan of a sound fully on the other side (signed by the side).
    float sidePan = 0.8f;
};

/// A clip's quick-run rule (see SoundRecipe).
struct RunRule {
    float window = 0;
    float semitones = 0;
    int maxSteps = 0;
};

class SceneAudio {
  public:
    SceneAudio() = default;
    SceneAudio(const SceneAudio&) = delete;
    SceneAudio& operator=(const SceneAudio&) = delete;

    /// The mixer the front end drains in blocks.
    AudioMixer& Mixer() { return mixer_; }
    const AudioMixer& Mixer() const { return mixer_; }

    /// Keeps `clip` under `name`, replacing (and silencing) a clip of that name.
    void AddClip(std::string name, AudioClip clip, RunRule run = {});
    /// Keeps `recipe` under `name` like AddClip, synthesizing it when first needed; a looping
    /// recipe plays until stopped.
    void AddRecipe(std::string name, SoundRecipe recipe, RunRule run = {});
    /// The clip named `name` (synthesized now if it was a recipe), or nullptr.
    const AudioClip* FindClip(std::string_view name);
    /// Clips synthesized or given so far (recipes waiting for their first play not counted).
    std::size_t ReadyClipCount() const;
    /// The work a turn of the game does ahead, in samples (see SoundSynthesis::Step): about a
    /// tenth of a millisecond of a desktop's turn, a millisecond of a slow phone's.
    static constexpr std::size_t kAheadSamples = 8192;

    /// Makes up to `samples` samples of a clip still waiting for its first play: the one begun,
    /// else the longest. False when nothing was waiting, or while nothing will hear the clips
    /// (the mixer muted, or see SetUnheard).
    bool PrepareAhead(std::size_t samples);
    /// Number of clips kept.
    std::size_t ClipCount() const { return clips_.size(); }
    /// Stops every sound and forgets every clip.
    void ClearClips();
    /// When nothing will hear the mix (a headless run that keeps no sound), recipes are made
    /// at their length in silence instead of synthesized: every voice still ends on the frame
    /// it would, and nobody can tell the samples apart.
    void SetUnheard(bool unheard) { unheard_ = unheard; }

    void SetListener(ListenerSettings settings) { listener_ = std::move(settings); }
    const ListenerSettings& Listener() const { return listener_; }

    /// Plays the clip `name` with `settings`; a source at world x `worldX` (when `placed`) is
    /// made quieter and panned by its side. A clip with a run rule climbs in pitch when started
    /// again within its window; runs on the two sides count apart. `now` is the real time in
    /// seconds. A looping recipe's clip loops whatever `settings` say. Returns 0 when nothing
    /// plays (no such clip, muted).
    VoiceId Play(std::string_view name, VoiceSettings settings, bool placed, float worldX,
                 double now);

  private:
    struct Entry {
        std::string name;
        AudioClip clip;
        // A recipe's clip until it is made whole.
        std::optional<SoundSynthesis> making;
        RunRule run;
        bool loop = false;
        double lastStart[2] = {-1e9, -1e9};
        int steps[2] = {0, 0};
    };

    Entry* Find(std::string_view name);
    Entry& Keep(std::string name, RunRule run);
    const AudioClip& Ready(Entry& entry) const;

    AudioMixer mixer_;
    std::deque<Entry> clips_;
    ListenerSettings listener_;
    bool unheard_ = false;
};

}  // namespace sizeway
