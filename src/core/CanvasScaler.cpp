/*
 * Blends the width and height ratios as logarithms, so ratios of 4 and 1 at a match of 0.5 give 2,
 * not 2.5.
 */
#include "core/CanvasScaler.h"

#include <cmath>

namespace sizeway {

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (screenSize.x <= 0 || screenSize.y <= 0) return 1;
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    float blend = math::Lerp(logWidth, logHeight, matchWidthOrHeight);
    return std::exp2(blend);
}

}  // namespace sizeway
