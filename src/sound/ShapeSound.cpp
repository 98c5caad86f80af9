/*
 * Turns a stream of scales into ticks: the notch of each value is compared with the remembered
 * one, and a change plays the clip if enough real time has passed since the last tick.
 */
#include "sound/ShapeSound.h"

#include <algorithm>
#include <cmath>

#include "core/audio/SceneAudio.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(ShapeSound)

void ShapeSound::Describe(TypeBuilder<ShapeSound>& type) {
    type.Field("clip", &ShapeSound::clip);
    type.Field("notch", &ShapeSound::notch);
    type.Field("volume", &ShapeSound::volume);
    type.Field("lowPitch", &ShapeSound::lowPitch);
    type.Field("highPitch", &ShapeSound::highPitch);
    type.Field("minInterval", &ShapeSound::minInterval);
    type.Operation("FollowScale", &ShapeSound::FollowScale);
}

void ShapeSound::FollowScale(float scale) {
    if (!std::isfinite(scale) || !(notch > 0)) return;
    scale = std::clamp(scale, 0.0f, 1.0f);
    // The top of the range belongs to the last notch, so a full-height runner is one notch.
    const int last = std::max(0, static_cast<int>(std::ceil(1.0f / notch)) - 1);
    // With notch 0.125 the last notch is 7, so scale 1 gives min(8, 7) = 7.
    const int now = std::min(static_cast<int>(scale / notch), last);
    const bool first = _notch < 0;
    if (now == _notch) return;
    // Stored before the interval check, so a notch entered too soon is dropped, not played late.
    _notch = now;
    if (first) return;
    Scene& scene = GetScene();
    const double at = scene.GetTime().RealtimeSinceStartup();
    if (at - _lastTick < minInterval) return;
    _lastTick = at;
    const float low = std::max(lowPitch, 0.05f);
    const float high = std::max(highPitch, 0.05f);
    // From 0.75 to 1.5, scale 0.5 gives 0.75 * 2^0.5, about 1.06. The floors above keep the
    // division and the power defined.
    const float pitch = low * std::pow(high / low, scale);
    scene.Audio().Play(clip, {volume, pitch, 0}, false, 0, at);
}

}  // namespace sizeway
