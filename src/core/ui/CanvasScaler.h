#pragma once

// Scales a canvas with the screen: a layout made for the reference resolution keeps its look on
// other screens. The scale follows the width, the height, or a blend of both; the blend is taken
// on a logarithmic scale, so a screen twice as wide and half as high, matched halfway, keeps
// scale 1. Matching the shorter side instead maps the reference's shorter side onto the screen's,
// whatever the orientation: a portrait layout on a landscape screen keeps the size its text and
// buttons have in portrait, and the canvas grows along the longer side.

#include "core/base/Math.h"
#include "core/object/Component.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class CanvasScaler : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(CanvasScaler, Component)

    /// The screen size the layout was made for, in pixels.
    Vector2 referenceResolution{800, 600};
    /// 0: follow the width, 1: follow the height, between: blend (clamped to 0..1).
    float matchWidthOrHeight = 0;
    /// Scale by the shorter sides of the reference and the screen (matchWidthOrHeight unused).
    bool matchShorterSide = false;

    /// Pixels per canvas unit on a screen of `screenSize` pixels.
    float ScaleFactorFor(Vector2 screenSize) const;

    static void Describe(TypeBuilder<CanvasScaler>& type);
};

}  // namespace sizeway
