/*
 * Awake and Update both go through Apply, which turns the canvas's safe rectangle into anchor
 * fractions; without a RectTransform, a canvas or a positive screen size the element keeps its
 * current layout.
 */
#include "core/ui/SafeArea.h"

#include "core/reflect/Reflection.h"
#include "core/ui/Canvas.h"
#include "core/ui/RectTransform.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(SafeArea)

void SafeArea::Describe(TypeBuilder<SafeArea>&) {}

void SafeArea::Awake() {
    Component::Awake();
    Apply();
}

void SafeArea::Update() {
    Component::Update();
    Apply();
}

void SafeArea::Apply() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Canvas* canvas = rect->GetCanvas();
    if (!canvas) return;
    const Vector2 screen = canvas->ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    const Rect safe = canvas->SafeArea();
    // A safe area starting at y 100 and 1800 high on a 2000 high screen gives anchors 0.05 and
    // 0.95.
    rect->anchorMin = {safe.x / screen.x, safe.y / screen.y};
    rect->anchorMax = {(safe.x + safe.width) / screen.x, (safe.y + safe.height) / screen.y};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
}

}  // namespace sizeway
