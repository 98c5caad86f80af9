/*
 * Plays clips through the scene's audio and keeps only the latest voice in _voice, so Stop reaches
 * that one and then forgets it by storing 0.
 */
#include "core/AudioSource.h"

#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneAudio.h"

namespace sizeway {

void AudioSource::Play() {
    PlayClip(clip);
}

void AudioSource::PlayClip(std::string clipName) {
    Scene& scene = GetScene();
    const float x = GetTransform().Position().x;
    _voice = scene.Audio().Play(clipName, {volume, pitch, pan}, spatial, x,
                                scene.GetTime().RealtimeSinceStartup());
}

void AudioSource::Stop() {
    GetScene().Audio().Mixer().Stop(_voice);
    _voice = 0;
}

}  // namespace sizeway
