#pragma once

// The root of an interface tree drawn over the screen (screen-space overlay). Canvas units are
// screen pixels divided by the scale factor, origin at the bottom-left corner; the RectTransforms
// below lay out in them. Canvases with a higher sortOrder are drawn, and hit, on top; a canvas
// nested in another is drawn as part of its parent.

#include "core/base/Math.h"
#include "core/base/Rect.h"
#include "core/object/Component.h"
#include "core/reflect/ReflectionFwd.h"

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
    /// Screen pixels per point (a CSS pixel, or a desktop window's unit), so that a length meant
    /// for a finger can be the same on every density (set with the screen size). The default
    /// screen stands for a phone 360 points across at 3 pixels a point.
    float PixelRatio() const { return pixelRatio_; }
    /// Values at or below 0 are ignored.
    void SetPixelRatio(float ratio) {
        if (ratio > 0) pixelRatio_ = ratio;
    }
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
    float pixelRatio_ = 3;
};

}  // namespace sizeway
