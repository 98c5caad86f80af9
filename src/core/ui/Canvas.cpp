/*
 * Relates screen pixels to canvas units. ScaleFactor settles the pixels per unit, and both
 * CanvasRect and ScreenToCanvas divide by it, so layout and pointer positions agree. SafeArea
 * stays in pixels.
 */
#include "core/ui/Canvas.h"

#include "core/object/GameObject.h"
#include "core/reflect/Reflection.h"
#include "core/ui/CanvasScaler.h"

#include <algorithm>

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Canvas)

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("sortOrder", &Canvas::sortOrder);
    type.Field("scaleFactor", &Canvas::scaleFactor);
}

float Canvas::ScaleFactor() const {
    float factor = scaleFactor;
    // An enabled scaler replaces scaleFactor; it does not multiply it.
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled()) {
        factor = scaler->ScaleFactorFor(screenSize_);
    }
    // Callers divide by the result, so a zero, negative or tiny factor becomes 1.
    return factor > 1e-6f ? factor : 1.0f;
}

Rect Canvas::CanvasRect() const {
    float factor = ScaleFactor();
    return {0, 0, screenSize_.x / factor, screenSize_.y / factor};
}

Rect Canvas::SafeArea() const {
    const Rect screen{0, 0, screenSize_.x, screenSize_.y};
    if (safeArea_.width <= 0 || safeArea_.height <= 0) return screen;
    // Clamped to the screen: a stale area from before a resize never reaches past its edges.
    const float x0 = std::clamp(safeArea_.x, 0.0f, screen.width);
    const float y0 = std::clamp(safeArea_.y, 0.0f, screen.height);
    // The lower bound x0 keeps the width from going negative. On a 1080 pixel wide screen, x 1000
    // with width 200 gives 1000 to 1080, so 80 remain.
    const float x1 = std::clamp(safeArea_.x + safeArea_.width, x0, screen.width);
    const float y1 = std::clamp(safeArea_.y + safeArea_.height, y0, screen.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const {
    return screenPoint * (1.0f / ScaleFactor());
}

}  // namespace sizeway
