#pragma once

// The root of an interface tree drawn over the screen (screen-space overlay). Canvas units are
// screen pixels divided by the scale factor, origin at the bottom-left corner; the RectTransforms
// below lay out in them. Canvases with a higher sortOrder are drawn, and hit, on top; a canvas
// nested in another is drawn as part of its parent.

#include "core/Component.h"
#include "core/Math.h"
#include "core/Rect.h"
#include "core/ReflectionFwd.h"

namespace sizeway {

class Canvas : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(Canvas, Component)

    /// Higher orders are drawn above lower ones.
    int sortOrder = 0;
    /// Pixels per canvas unit when the object has no CanvasScaler.
    float scaleFactor = 1;

    /// The screen the canvas covers, in pixels (set by the front end through InterfaceInput).
    Vector2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }
    /// The part of the screen clear of notches and rounded corners, in pixels from the
    /// bottom-left corner (set by the front end through InterfaceInput; the whole screen unless
    /// the device says otherwise).
    Rect SafeArea() const;
    void SetSafeArea(Rect pixels) { safeArea_ = pixels; }
    /// Pixels per canvas unit: the CanvasScaler's for this screen when there is one.
    float ScaleFactor() const;
    /// The whole canvas in canvas units.
    Rect CanvasRect() const;
    /// A screen point in pixels as a point in canvas units.
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;

    static void Describe(TypeBuilder<Canvas>& type);

  private:
    Vector2 screenSize_{1080, 1920};
    /// Empty: the whole screen.
    Rect safeArea_;
};

}  // namespace sizeway
