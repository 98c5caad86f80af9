#pragma once

// Keeps its element on the screen's safe area: each frame, the anchors of the RectTransform on
// the same object span the part of the screen clear of notches and rounded corners (the canvas's
// SafeArea), with no size added, so the elements below it lay out inside that area. Meant for a
// direct child of a canvas's root, whose rectangle is the whole screen.

#include "core/object/Component.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class SafeArea : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(SafeArea, Component)

    /// Sets the anchors from the canvas's safe area now (Update does it every frame).
    void Apply();

    static void Describe(TypeBuilder<SafeArea>& type);

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace sizeway
