#pragma once

// Shows a named sprite in the world (a flat picture facing along the object's forward axis).
// Sprites are named images; the front end maps names to pictures. The component's enabled flag
// is its visibility.

#include <string>

#include "core/base/Math.h"
#include "core/object/Component.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class SpriteRenderer : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(SpriteRenderer, Component)

    /// Name of the image shown.
    std::string sprite;
    /// Tint multiplied with the image.
    Color color;

    static void Describe(TypeBuilder<SpriteRenderer>& type);
};

}  // namespace sizeway
