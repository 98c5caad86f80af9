#pragma once

// The game's sound: builds every clip from the recipes the scene holds when it wakes, keeps the
// player's sound switch (the preferences key "useSound": 1 on, 0 off, absent on) and plays the
// sounds that belong to no place in the world (buttons, windows, the race's outcome). Sounds
// made on the road play through AudioSource components on the runners and the road's parts,
// which the listener set here places: the bot's lane is quieter and to its side. The music loop
// plays from StartMusic to StopMusic (bound to the race's start and end) while the sound is on;
// it comes in and goes out over its fades, sample by sample in the mixer, so neither the race's
// start nor the window at its end cuts it off with a click.

#include <string>
#include <vector>

#include "core/audio/AudioMixer.h"
#include "core/audio/SoundRecipe.h"
#include "core/object/Transform.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class SoundMaster : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(SoundMaster, Component)

    /// The preferences key of the sound switch.
    static constexpr const char* kUseSoundKey = "useSound";

    /// Every sound the game plays, by name.
    std::vector<SoundRecipe> recipes;
    /// Where the player hears from (the player's runner); optional.
    Handle<Transform> listener;
    /// Sideways distance of the other lane, and how a sound from there plays.
    float sideDistance = 5;
    float sideVolume = 0.45f;
    float sidePan = 0.8f;
    /// Gain of the whole mix while the sound is on.
    float masterVolume = 0.8f;
    /// Gain of the sounds Play starts.
    float volume = 1;
    /// The looping clip StartMusic plays, and its gain; no music when empty.
    std::string music;
    float musicVolume = 1;
    /// Real seconds the music takes to come in at StartMusic and to go at StopMusic (0: at once).
    float musicFadeIn = 0;
    float musicFadeOut = 0;
    /// Sound on; read from the preferences when the scene wakes.
    bool _soundOn = true;
    /// Between StartMusic and StopMusic, whether the sound is on or not.
    bool _musicWanted = false;

    /// Plays the clip `clipName` at the centre.
    void Play(std::string clipName);
    /// Switches all sound on or off at once; off also silences what is playing. The switch is
    /// not stored: the preferences keep it.
    void SetSoundOn(bool soundOn);
    /// Whether sound is on.
    bool IsSoundOn() const { return _soundOn; }
    /// Starts the music loop from its beginning, fading in, unless it plays already (a loop
    /// still fading out comes back up where it is); with the sound off it starts when the
    /// sound is switched on.
    void StartMusic();
    /// Ends the music loop: it fades out and then stops.
    void StopMusic();
    /// Whether the music loop plays on (started, sounding and not on its way out).
    bool IsMusicPlaying() const;

    static void Describe(TypeBuilder<SoundMaster>& type);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    VoiceId _musicVoice = 0;
};

}  // namespace sizeway
