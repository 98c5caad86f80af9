/*
 * Passes a component's clip name, sound settings and world x to the scene's audio, and keeps the
 * returned voice id so that Stop can end that sound.
 */
#include "core/audio/AudioSource.h"

#include "core/audio/SceneAudio.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(AudioSource)

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("pan", &AudioSource::pan);
    type.Field("spatial", &AudioSource::spatial);
    type.Operation("Play", &AudioSource::Play);
    type.Operation("PlayClip", &AudioSource::PlayClip);
    type.Operation("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    PlayClip(clip);
}

void AudioSource::PlayClip(std::string clipName) {
    Scene& scene = GetScene();
    const float x = GetTransform().Position().x;
    // Overwrites the id of an earlier sound, which then plays on out of Stop's reach; when nothing
    // starts the id is 0, which the mixer ignores.
    _voice = scene.Audio().Play(clipName, {volume, pitch, pan}, spatial, x,
                                scene.GetTime().RealtimeSinceStartup());
}

void AudioSource::Stop() {
    GetScene().Audio().Mixer().Stop(_voice);
    _voice = 0;
}

}  // namespace sizeway
