/*
 * Converts between screen pixels and canvas units, with one scale factor behind both conversions.
 * An enabled CanvasScaler on the same object overrides the canvas's own factor.
 */
#include "core/Canvas.h"

#include "core/CanvasScaler.h"
#include "core/GameObject.h"
#include "core/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Canvas)

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("sortOrder", &Canvas::sortOrder);
    type.Field("scaleFactor", &Canvas::scaleFactor);
}

float Canvas::ScaleFactor() const {
    float factor = scaleFactor;
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled()) {
        factor = scaler->ScaleFactorFor(screenSize_);
    }
    // Zero, negative and NaN factors become 1, because the callers divide by the result.
    return factor > 1e-6f ? factor : 1.0f;
}

Rect Canvas::CanvasRect() const {
    float factor = ScaleFactor();
    return {0, 0, screenSize_.x / factor, screenSize_.y / factor};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const {
    return screenPoint * (1.0f / ScaleFactor());
}

}  // namespace sizeway
