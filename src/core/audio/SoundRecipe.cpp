/*
 * Binds each field of a tone and of a recipe to a text name through a pointer to member, so code
 * working from the type description can reach them by name. A field missing here stays unknown to
 * that description.
 */
#include "core/audio/SoundRecipe.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(SoundTone)

void SoundTone::Describe(TypeBuilder<SoundTone>& type) {
    // Nothing is range-checked here: the synthesis clamps times, frequencies and gain when it
    // renders the tone.
    type.Field("wave", &SoundTone::wave);
    type.Field("start", &SoundTone::start);
    type.Field("duration", &SoundTone::duration);
    type.Field("attack", &SoundTone::attack);
    type.Field("release", &SoundTone::release);
    type.Field("decay", &SoundTone::decay);
    type.Field("startHz", &SoundTone::startHz);
    type.Field("endHz", &SoundTone::endHz);
    type.Field("gain", &SoundTone::gain);
}

SIZEWAY_DEFINE_TYPE(SoundRecipe)

void SoundRecipe::Describe(TypeBuilder<SoundRecipe>& type) {
    type.Field("name", &SoundRecipe::name);
    type.Field("volume", &SoundRecipe::volume);
    type.Field("runWindow", &SoundRecipe::runWindow);
    type.Field("runPitchStep", &SoundRecipe::runPitchStep);
    type.Field("runMaxSteps", &SoundRecipe::runMaxSteps);
    type.Field("loop", &SoundRecipe::loop);
    type.Field("length", &SoundRecipe::length);
    type.Field("tones", &SoundRecipe::tones);
}

}  // namespace sizeway
