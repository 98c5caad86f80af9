/*
 * Moves an interface element along an eased stroke that repeats. Update advances and wraps the
 * clock, and PositionAt turns it into a position.
 */
#include "tutorial/FingerSwipe.h"

#include <cmath>

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "core/ui/RectTransform.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(FingerSwipe)

void FingerSwipe::Describe(TypeBuilder<FingerSwipe>& type) {
    type.Field("from", &FingerSwipe::from);
    type.Field("to", &FingerSwipe::to);
    type.Field("strokeTime", &FingerSwipe::strokeTime);
    type.Field("restTime", &FingerSwipe::restTime);
}

Vector2 FingerSwipe::PositionAt(float elapsed) const {
    if (strokeTime <= 0) return to;
    // The clamp holds the finger at `to` during the rest. A quarter into the stroke, u = 0.25
    // gives eased = 0.0625 x 2.5, about 0.16.
    const float u = math::Clamp01(elapsed / strokeTime);
    // Ease in and out, as a finger that sets off and stops.
    const float eased = u * u * (3 - 2 * u);
    return from + (to - from) * eased;
}

void FingerSwipe::Update() {
    Component::Update();
    const float cycle = strokeTime + restTime;
    _elapsed += GetScene().GetTime().UnscaledDeltaTime();
    // Keeps the overshoot: with a cycle of 1.3, 1.35 becomes 0.05.
    if (cycle > 0) _elapsed = std::fmod(_elapsed, cycle);
    if (RectTransform* rect = GetComponent<RectTransform>())
        rect->anchoredPosition = PositionAt(_elapsed);
}

}  // namespace sizeway
