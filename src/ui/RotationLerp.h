#pragma once

// Normalised linear interpolation of rotations, as the motion effects turn things: the shorter
// way round, t clamped to [0, 1].

#include "core/base/Math.h"

namespace sizeway {

inline Quaternion NlerpRotation(Quaternion from, Quaternion to, float t) {
    t = math::Clamp01(t);
    const float dot = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    const float sign = dot < 0 ? -1.0f : 1.0f;
    const float u = 1 - t;
    const float k = t * sign;
    Quaternion mixed{from.x * u + to.x * k, from.y * u + to.y * k, from.z * u + to.z * k,
                     from.w * u + to.w * k};
    return mixed.Normalized();
}

}  // namespace sizeway
