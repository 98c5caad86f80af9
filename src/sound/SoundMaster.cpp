/*
 * Sets up the scene's audio on waking, then plays unplaced clips and the music loop through it.
 * Recipes and the listener go in first, and the sound switch is applied last. The music rests on
 * two pieces of state: whether it is wanted, and the voice that carries it. Comparing the two lets
 * a start tell a loop that is fading out from one that simply plays, and lets the switch bring
 * wanted music back.
 */
#include "sound/SoundMaster.h"

#include "core/audio/SceneAudio.h"
#include "core/base/Log.h"
#include "core/io/Preferences.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(SoundMaster)

void SoundMaster::Describe(TypeBuilder<SoundMaster>& type) {
    type.Field("recipes", &SoundMaster::recipes);
    type.Field("listener", &SoundMaster::listener).Optional();
    type.Field("sideDistance", &SoundMaster::sideDistance);
    type.Field("sideVolume", &SoundMaster::sideVolume);
    type.Field("sidePan", &SoundMaster::sidePan);
    type.Field("masterVolume", &SoundMaster::masterVolume);
    type.Field("volume", &SoundMaster::volume);
    type.Field("music", &SoundMaster::music);
    type.Field("musicVolume", &SoundMaster::musicVolume);
    type.Field("musicFadeIn", &SoundMaster::musicFadeIn);
    type.Field("musicFadeOut", &SoundMaster::musicFadeOut);
    type.Operation("Play", &SoundMaster::Play);
    type.Operation("SetSoundOn", &SoundMaster::SetSoundOn);
    type.Operation("StartMusic", &SoundMaster::StartMusic);
    type.Operation("StopMusic", &SoundMaster::StopMusic);
}

void SoundMaster::Awake() {
    Component::Awake();
    SceneAudio& audio = GetScene().Audio();
    for (const SoundRecipe& recipe : recipes) {
        // Clips are asked for by name, so a recipe without one could not be played.
        if (recipe.name.empty()) {
            Log::Write("SoundMaster: a recipe has no name; it is left out");
            continue;
        }
        audio.AddRecipe(recipe.name, recipe,
                        {recipe.runWindow, recipe.runPitchStep, recipe.runMaxSteps});
    }
    audio.SetListener({listener, sideDistance, sideVolume, sidePan});
    // Without preferences the sound stays on, the same as when the key is absent.
    bool on = true;
    if (const Preferences* preferences = GetScene().GetPreferences()) {
        on = preferences->GetInt(kUseSoundKey, 1) != 0;
    }
    SetSoundOn(on);
}

void SoundMaster::OnDestroy() {
    GetScene().Audio().ClearClips();
    Component::OnDestroy();
}

void SoundMaster::Play(std::string clipName) {
    Scene& scene = GetScene();
    scene.Audio().Play(clipName, {volume, 1, 0}, false, 0, scene.GetTime().RealtimeSinceStartup());
}

void SoundMaster::SetSoundOn(bool soundOn) {
    _soundOn = soundOn;
    AudioMixer& mixer = GetScene().Audio().Mixer();
    mixer.SetMuted(!soundOn);
    mixer.SetMasterVolume(soundOn ? masterVolume : 0.0f);
    // StartMusic finds the music already wanted here, so a voice that still plays is left alone
    // and a missing one is started.
    if (soundOn && _musicWanted) StartMusic();
}

void SoundMaster::StartMusic() {
    // The old value is needed below: a voice that plays while the music was not wanted is one
    // StopMusic is fading out.
    const bool wanted = _musicWanted;
    _musicWanted = true;
    if (music.empty()) return;
    Scene& scene = GetScene();
    AudioMixer& mixer = scene.Audio().Mixer();
    if (mixer.IsPlaying(_musicVoice)) {
        // On its way out: back up from where it has got to; already playing: left as it is.
        if (!wanted) mixer.Fade(_musicVoice, musicVolume, musicFadeIn);
        return;
    }
    // With a fade the voice starts silent and the Fade below raises it; without one it starts at
    // its full gain.
    VoiceSettings settings{musicFadeIn > 0 ? 0.0f : musicVolume, 1, 0};
    settings.loop = true;
    _musicVoice =
        scene.Audio().Play(music, settings, false, 0, scene.GetTime().RealtimeSinceStartup());
    if (musicFadeIn > 0) mixer.Fade(_musicVoice, musicVolume, musicFadeIn);
}

void SoundMaster::StopMusic() {
    _musicWanted = false;
    // The voice is kept while it fades, so a start before the end brings it back.
    GetScene().Audio().Mixer().Fade(_musicVoice, 0, musicFadeOut, true);
}

bool SoundMaster::IsMusicPlaying() const {
    // A voice fading out still plays, so the flag is what tells it from music that goes on.
    return _musicWanted && GetScene().Audio().Mixer().IsPlaying(_musicVoice);
}

}  // namespace sizeway
