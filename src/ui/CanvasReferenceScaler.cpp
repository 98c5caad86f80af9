#include "ui/CanvasReferenceScaler.h"

#include "core/Canvas.h"
#include "core/CanvasScaler.h"
#include "core/GameObject.h"
#include "core/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(CanvasReferenceScaler)

// The ratio is taken in single precision and compared in double, so 1080 x 1920 (1.7777778)
// counts as tall and keeps its height exactly.
void CanvasReferenceScaler::Start() {
    Component::Start();
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const Canvas* canvas = GetComponent<Canvas>();
    if (!scaler || !canvas) return;
    const Vector2 screen = canvas->ScreenSize();
    if (screen.x <= 0) return;
    const float width = scaler->referenceResolution.x;
    const float ratio = screen.y / screen.x;
    if (static_cast<double>(ratio) >= kTallRatio)
        scaler->referenceResolution = {width, width * ratio};
}

}  // namespace sizeway
