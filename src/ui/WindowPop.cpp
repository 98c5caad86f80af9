/*
 * Recomputes the window's scale each frame from the state and normalised time of the animator
 * beside it, keeping no progress of its own. In other states the window has full size, and without
 * an animator the scale is left alone.
 */
#include "ui/WindowPop.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(WindowPop)

void WindowPop::Describe(TypeBuilder<WindowPop>& type) {
    type.Field("openState", &WindowPop::openState);
    type.Field("closeState", &WindowPop::closeState);
    type.Field("closedScale", &WindowPop::closedScale);
}

float WindowPop::ScaleAt(bool opening, float t) const {
    const float u = math::Clamp01(t);
    // Ease out: quick at first, settling at the end.
    const float eased = 1 - (1 - u) * (1 - u);
    // With closedScale 0.85, a time of 0.5 eases to 0.75, which gives 0.9625 when opening and
    // 0.8875 when closing.
    return opening ? math::LerpUnclamped(closedScale, 1, eased)
                   : math::LerpUnclamped(1, closedScale, eased);
}

void WindowPop::Update() {
    Component::Update();
    const Animator* animator = GetComponent<Animator>();
    if (!animator) return;
    const std::string& state = animator->CurrentState();
    float scale = 1;
    if (state == openState) scale = ScaleAt(true, animator->NormalizedTime());
    if (state == closeState) scale = ScaleAt(false, animator->NormalizedTime());
    GetTransform().SetLocalScale({scale, scale, 1});
}

}  // namespace sizeway
