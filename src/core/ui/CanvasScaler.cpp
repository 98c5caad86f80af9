/*
 * Derives the pixels per canvas unit from a screen size and the reference resolution. It compares
 * either the shorter sides or a logarithmic blend of the width and height ratios.
 */
#include "core/ui/CanvasScaler.h"

#include "core/reflect/Reflection.h"

#include <algorithm>
#include <cmath>

namespace sizeway {

SIZEWAY_DEFINE_TYPE(CanvasScaler)

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
    type.Field("referenceResolution", &CanvasScaler::referenceResolution);
    type.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    type.Field("matchShorterSide", &CanvasScaler::matchShorterSide);
}

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    // Sizes that are not positive give 1, which keeps zero out of the divisions and logarithms
    // below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (screenSize.x <= 0 || screenSize.y <= 0) return 1;
    if (matchShorterSide) {
        return std::min(screenSize.x, screenSize.y) /
               std::min(referenceResolution.x, referenceResolution.y);
    }
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    // For reference 800x600, screen 1600x600 and a match of 0.5, the logarithms 1 and 0 blend to
    // 0.5, a scale of about 1.41.
    float blend = math::Lerp(logWidth, logHeight, matchWidthOrHeight);
    return std::exp2(blend);
}

}  // namespace sizeway
