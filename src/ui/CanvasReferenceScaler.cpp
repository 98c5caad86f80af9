#include "ui/CanvasReferenceScaler.h"

#include "core/object/GameObject.h"
#include "core/reflect/Reflection.h"
#include "core/ui/Canvas.h"
#include "core/ui/CanvasScaler.h"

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
