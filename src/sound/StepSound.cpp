#include "sound/StepSound.h"

#include <cmath>

#include "core/audio/SceneAudio.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

namespace {
// A move of more strides than this at once is a jump of the runner (placed anew), not running.
constexpr float kLongestRun = 4;
}  // namespace

SIZEWAY_DEFINE_TYPE(StepSound)

void StepSound::Describe(TypeBuilder<StepSound>& type) {
    type.Field("clip", &StepSound::clip);
    type.Field("stride", &StepSound::stride);
    type.Field("volume", &StepSound::volume);
    type.Field("otherFootPitch", &StepSound::otherFootPitch);
    type.Field("spatial", &StepSound::spatial);
    type.Operation("MoveTo", &StepSound::MoveTo);
}

void StepSound::MoveTo(float position) {
    if (!std::isfinite(position) || !(stride > 0)) return;
    const float run = position - _lastStep;
    if (!_counting || run < 0 || run > kLongestRun * stride) {
        _counting = true;
        _lastStep = position;
        return;
    }
    if (run < stride) return;
    // One step however far the frame went: the next counts from here, so steps keep the pace.
    _lastStep = position;
    const float pitch = _steps++ % 2 == 0 ? 1.0f : otherFootPitch;
    Scene& scene = GetScene();
    scene.Audio().Play(clip, {volume, pitch, 0}, spatial, GetTransform().Position().x,
                       scene.GetTime().RealtimeSinceStartup());
}

}  // namespace sizeway
