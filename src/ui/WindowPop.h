#pragma once

// Shows a window's opening and closing: while the window's animator plays its open state the
// window grows from `closedScale` to full size, and while it plays its close state it shrinks
// back, over each state's clip. Sits beside the Animator on the window's visual root.

#include <string>

#include "core/anim/Animator.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class WindowPop : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(WindowPop, Component)

    /// States of the window's animator that open and close it.
    std::string openState = "Open";
    std::string closeState = "Close";
    /// Size of the window, as a share of its full size, when fully closed.
    float closedScale = 0.85f;

    /// The window's size at normalised time `t` of its open state (`opening`) or close state.
    float ScaleAt(bool opening, float t) const;

    static void Describe(TypeBuilder<WindowPop>& type);

  protected:
    void Update() override;
};

}  // namespace sizeway
