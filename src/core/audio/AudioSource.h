#pragma once

// Plays the scene's clips by name from a scene object. Bind a channel to Play (the source's own
// clip) or PlayClip (a clip named in the binding). A spatial source is placed by its world x
// against the scene audio's listener: on the other lane it plays quieter and to that side.

#include <string>

#include "core/audio/AudioMixer.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class AudioSource : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(AudioSource, Component)

    /// The clip Play plays.
    std::string clip;
    /// Gain, pitch and pan of every sound this source starts.
    float volume = 1;
    float pitch = 1;
    float pan = 0;
    /// Placed by world position (see above); otherwise it plays as set.
    bool spatial = false;

    /// Plays `clip`.
    void Play();
    /// Plays the clip named `clipName` with this source's settings.
    void PlayClip(std::string clipName);
    /// Ends the last sound this source started.
    void Stop();

    static void Describe(TypeBuilder<AudioSource>& type);

  private:
    VoiceId _voice = 0;
};

}  // namespace sizeway
