#pragma once

// The layout of an interface element, beside its Transform: anchors into the parent's
// rectangle, a pivot, a position relative to the anchors and a size beyond them. The element's
// rectangle is computed from the chain of parent RectTransforms up to its Canvas, in canvas
// units; the Transform's own position and scale are not used for interface layout.
//
// With both anchors at the same point the element has the fixed size sizeDelta, and
// anchoredPosition places its pivot relative to that point; with anchors apart it stretches, and
// sizeDelta is what it adds to the anchored span.

#include "core/base/Math.h"
#include "core/base/Rect.h"
#include "core/object/Component.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class Canvas;

class RectTransform : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(RectTransform, Component)

    /// Lower-left anchor as a fraction of the parent's rectangle.
    Vector2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor as a fraction of the parent's rectangle.
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point of this rectangle that anchoredPosition places (fractions of its size).
    Vector2 pivot{0.5f, 0.5f};
    /// Pivot position relative to the anchor point (pivot-weighted between the anchors).
    Vector2 anchoredPosition;
    /// Size added to the span between the anchors.
    Vector2 sizeDelta{100, 100};

    /// The rectangle relative to the pivot, in canvas units (as a renderer draws it locally).
    Rect LocalRect() const;
    /// The rectangle in canvas units, origin at the canvas's bottom-left corner. The Canvas's own
    /// object covers the whole canvas.
    Rect CanvasRect() const;
    /// The pivot in canvas units.
    Vector2 PivotInCanvas() const;
    /// The canvas this element belongs to (nearest on this object or its ancestors), or nullptr.
    Canvas* GetCanvas() const;
    /// The screen point (pixels, bottom-left origin) relative to this element's pivot in canvas
    /// units; false when the element is not under a canvas.
    bool ScreenPointToLocalPointInRectangle(Vector2 screenPoint, Vector2& localPoint) const;
    /// True when the screen point lies inside this element's rectangle.
    bool Contains(Vector2 screenPoint) const;

    static void Describe(TypeBuilder<RectTransform>& type);

  private:
    Rect ParentRect() const;
};

}  // namespace sizeway
