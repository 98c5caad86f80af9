/*
 * Turns queued pointer events into calls on PointerHandler components. Dispatch replays the queue
 * through Down, Move and Up, which keep one Pointer record per pressed pointer. Down hit-tests
 * once and stores the handlers for press, click and drag, so later events reach them wherever the
 * pointer goes; Up tests again to decide on a click. A hit test walks the sorted canvases and
 * their trees, then HandlerFor climbs from the hit element to a willing handler.
 */
#include "core/ui/InterfaceInput.h"

#include <algorithm>

#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/ui/Canvas.h"
#include "core/ui/Graphic.h"
#include "core/ui/PointerHandler.h"
#include "core/ui/RectTransform.h"

namespace sizeway {

void InterfaceInput::Dispatch() {
    // The swap lets handlers queue events without growing the vector this loop is iterating.
    walking_.swap(queue_);
    for (const QueuedEvent& event : walking_) {
        switch (event.kind) {
            case Kind::Down:
                Down(event.pointerId, event.position);
                break;
            case Kind::Move:
                Move(event.pointerId, event.position);
                break;
            case Kind::Up:
                Up(event.pointerId, event.position);
                break;
        }
    }
    walking_.clear();
}

// The result points into pointers_, so it holds only until an element is added or erased.
InterfaceInput::Pointer* InterfaceInput::Find(int pointerId) {
    for (Pointer& p : pointers_) {
        if (p.id == pointerId) return &p;
    }
    return nullptr;
}

void InterfaceInput::Down(int pointerId, Vector2 position) {
    if (Find(pointerId)) Up(pointerId, position);  // a lost up: close the old press first
    GameObject* hit = HitTest(position);
    // Each role is looked up on its own: a button may take the press while an ancestor takes the
    // drag.
    Pointer pointer{pointerId,
                    position,
                    position,
                    HandlerFor(hit, pointer::kDown),
                    HandlerFor(hit, pointer::kClick),
                    HandlerFor(hit, pointer::kBeginDrag)};
    PointerEventData data{position, {}, position, pointerId};
    Handle<PointerHandler> press = pointer.press;
    // The record is stored before the handler runs, and the call goes through a copied handle
    // because the local pointer has been moved from.
    pointers_.push_back(std::move(pointer));
    if (press) press->OnPointerDown(data);
}

void InterfaceInput::Move(int pointerId, Vector2 position) {
    Pointer* pointer = Find(pointerId);
    if (!pointer) return;
    PointerEventData data{position, position - pointer->lastPosition, pointer->pressPosition,
                          pointerId};
    // Updated before the threshold test, so the next delta starts here even if no drag has begun.
    pointer->lastPosition = position;
    Handle<PointerHandler> drag = pointer->drag;
    if (!pointer->dragging) {
        Vector2 moved = position - pointer->pressPosition;
        // Squared lengths are compared. With a threshold of 10, a move of (6, 8) gives 100 and
        // does not start a drag; (6, 9) gives 117 and does.
        if (moved.x * moved.x + moved.y * moved.y <= dragThreshold * dragThreshold) return;
        pointer->dragging = true;
        if (drag) drag->OnBeginDrag(data);
    }
    // The move that begins a drag also arrives as its first OnDrag, with the same data. The handle
    // is tested again because OnBeginDrag has run in between.
    if (drag) drag->OnDrag(data);
}

void InterfaceInput::Up(int pointerId, Vector2 position) {
    Pointer* found = Find(pointerId);
    if (!found) return;
    // The record is taken out before any handler is called, so the calls below work on a local
    // copy and not on an erased element.
    Pointer pointer = std::move(*found);
    std::erase_if(pointers_, [&](const Pointer& p) { return p.id == pointerId; });
    PointerEventData data{position, position - pointer.lastPosition, pointer.pressPosition,
                          pointerId};
    if (pointer.press) pointer.press->OnPointerUp(data);
    if (pointer.dragging && pointer.drag) pointer.drag->OnEndDrag(data);
    if (!pointer.click) return;
    // This hit test follows OnPointerUp and OnEndDrag, so an element they hide or move is judged
    // by its new state.
    PointerHandler* under = HandlerFor(HitTest(position), pointer::kClick);
    if (under && under == pointer.click.Get()) under->OnPointerClick(data);
}

const std::vector<Canvas*>& InterfaceInput::CanvasesTopFirst() {
    canvases_.clear();
    // The scene's canvases in hierarchy order (an insertion sort: there are only a few), those
    // at the top of a tree and shown.
    for (Canvas* canvas : scene_.Canvases()) {
        if (!canvas->IsActiveAndEnabled()) continue;
        const Transform* parent = canvas->GetTransform().Parent();
        // The search starts at the parent, since starting at the canvas itself would find that
        // same canvas.
        if (parent && parent->GetGameObject().GetComponentInParent<Canvas>(true)) continue;
        std::size_t j = canvases_.size();
        canvases_.push_back(canvas);
        for (; j > 0 &&
               scene_.PrecedesInHierarchy(canvas->GetTransform(), canvases_[j - 1]->GetTransform());
             --j) {
            canvases_[j] = canvases_[j - 1];
        }
        canvases_[j] = canvas;
    }
    // The values must be set before the trees are tested, because a canvas's scale can depend on
    // its screen size and RectTransform::Contains uses that scale.
    for (Canvas* canvas : canvases_) {
        canvas->SetScreenSize(screenSize_);
        canvas->SetSafeArea(safeArea_);
        canvas->SetPixelRatio(pixelRatio_);
    }
    // Later canvases are drawn later, so among equal orders they are on top. An insertion sort:
    // stable, without the buffer std::stable_sort takes, and there are only a few canvases.
    std::reverse(canvases_.begin(), canvases_.end());
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* canvas = canvases_[i];
        std::size_t j = i;
        // The strict comparison keeps equal orders as they are. Canvases A, B, C in hierarchy
        // order with orders 0, 1, 0 are reversed to C, B, A and end as B, C, A.
        for (; j > 0 && canvases_[j - 1]->sortOrder < canvas->sortOrder; --j) {
            canvases_[j] = canvases_[j - 1];
        }
        canvases_[j] = canvas;
    }
    return canvases_;
}

GameObject* InterfaceInput::HitTest(Vector2 position) {
    for (Canvas* canvas : CanvasesTopFirst()) {
        if (GameObject* hit = HitInTree(canvas->GetTransform(), position)) return hit;
    }
    return nullptr;
}

GameObject* InterfaceInput::HitInTree(Transform& transform, Vector2 position) {
    GameObject& object = transform.GetGameObject();
    // An inactive object ends the search for its whole subtree.
    if (!object.ActiveInHierarchy()) return nullptr;
    const auto& children = transform.Children();
    // Children are tried even when the point is outside their parent's rectangle, so parents do
    // not clip hits.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (GameObject* hit = HitInTree(**it, position)) return hit;
    }
    const auto* graphic = object.GetComponent<Graphic>();
    const auto* rect = object.GetComponent<RectTransform>();
    if (graphic && graphic->CatchesPointer() && rect && rect->Contains(position)) return &object;
    return nullptr;
}

PointerHandler* InterfaceInput::HandlerFor(GameObject* hit, uint32_t event) const {
    // A null hit skips the loop. On one object, the first component in list order that is active
    // and takes the event wins.
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* handler = dynamic_cast<PointerHandler*>(component.get());
            if (handler && handler->IsActiveAndEnabled() && (handler->HandledEvents() & event)) {
                return handler;
            }
        }
    }
    return nullptr;
}

}  // namespace sizeway
