/*
 * Computes an element's rectangle from its anchors, pivot and offsets. CanvasRect asks ParentRect
 * for the rectangle above, which calls CanvasRect on the parent in turn, until a Canvas ends the
 * recursion. Nothing is cached, so a changed field shows in the next call. Pointer tests convert
 * the screen point to the same pivot-relative units as LocalRect.
 */
#include "core/ui/RectTransform.h"

#include "core/object/GameObject.h"
#include "core/reflect/Reflection.h"
#include "core/ui/Canvas.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(RectTransform)

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin);
    type.Field("anchorMax", &RectTransform::anchorMax);
    type.Field("pivot", &RectTransform::pivot);
    type.Field("anchoredPosition", &RectTransform::anchoredPosition);
    type.Field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {
Vector2 Times(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Canvas* RectTransform::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

Rect RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    // Without a parent, or with one that has neither Canvas nor RectTransform, the anchors work on
    // an empty rectangle.
    if (!parent) return {};
    const GameObject& object = parent->GetGameObject();
    if (const auto* canvas = object.GetComponent<Canvas>()) return canvas->CanvasRect();
    if (const auto* rect = object.GetComponent<RectTransform>()) return rect->CanvasRect();
    return {};
}

Rect RectTransform::CanvasRect() const {
    if (const auto* canvas = GetComponent<Canvas>()) return canvas->CanvasRect();
    Rect parent = ParentRect();
    Vector2 low = parent.Min() + Times(parent.Size(), anchorMin);
    Vector2 high = parent.Min() + Times(parent.Size(), anchorMax);
    Vector2 size = (high - low) + sizeDelta;
    // In a 200x100 parent at the origin, anchors (0, 0) and (1, 1), sizeDelta (-20, -10), a
    // centred pivot and no offset give size 180x90, pivot point (100, 50) and corner (10, 5).
    Vector2 pivotPoint = low + Times(high - low, pivot) + anchoredPosition;
    Vector2 corner = pivotPoint - Times(size, pivot);
    return {corner.x, corner.y, size.x, size.y};
}

Vector2 RectTransform::PivotInCanvas() const {
    Rect rect = CanvasRect();
    return rect.Min() + Times(rect.Size(), pivot);
}

Rect RectTransform::LocalRect() const {
    Rect rect = CanvasRect();
    // The pivot is the origin here: a 100x40 element with pivot (0.5, 0) has its corner at (-50,
    // 0).
    Vector2 corner = Times(rect.Size(), pivot) * -1.0f;
    return {corner.x, corner.y, rect.width, rect.height};
}

bool RectTransform::ScreenPointToLocalPointInRectangle(Vector2 screenPoint,
                                                       Vector2& localPoint) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas) return false;
    localPoint = canvas->ScreenToCanvas(screenPoint) - PivotInCanvas();
    return true;
}

bool RectTransform::Contains(Vector2 screenPoint) const {
    Vector2 local;
    // The rectangle is tested only after a successful conversion, so an element without a canvas
    // contains no point.
    return ScreenPointToLocalPointInRectangle(screenPoint, local) && LocalRect().Contains(local);
}

}  // namespace sizeway
