#pragma once

// Base of the visible interface elements (Text, Image): a colour, and whether the element
// catches the pointer. Pointer hit testing only sees graphics that are raycast targets.

#include "core/base/Math.h"
#include "core/object/Component.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class Graphic : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(Graphic, Component)

    /// Tint of the element.
    Color color;
    /// Whether the element catches pointer events (and hides what lies below it).
    bool raycastTarget = true;

    /// A raycast target that is enabled and active in the hierarchy.
    bool CatchesPointer() const { return raycastTarget && IsActiveAndEnabled(); }

    static void Describe(TypeBuilder<Graphic>& type);
};

}  // namespace sizeway
