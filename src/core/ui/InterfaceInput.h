#pragma once

// Routes pointer input in screen pixels to the interface. The front end owns one per scene,
// queues pointer events as they arrive (PointerDown/Move/Up) and calls Dispatch once per frame
// right before Scene::RunFrame, so handlers run outside the frame's walks and that frame's
// Update sees their effects. Events queued while dispatching wait for the next Dispatch.
//
// Hit testing: top-level canvases from the highest sortOrder down (later in hierarchy order on
// top among equal orders); within a canvas, later siblings above earlier ones and children above
// their parent. The first raycast-target graphic (active, enabled, raycastTarget) whose
// RectTransform contains the point is hit; each event kind goes to the nearest enabled
// PointerHandler on the hit element or its ancestors that handles that kind.
//
// Per pointer: down goes to the handler under it; that same handler gets up, and the drag
// handler found at down gets begin-drag once the pointer has moved more than dragThreshold
// pixels from where it went down, then drag and end-drag. A click is a down and an up over the
// same click handler.

#include <vector>

#include "core/base/Math.h"
#include "core/base/Rect.h"
#include "core/object/Handle.h"
#include "core/ui/PointerEventData.h"

namespace sizeway {

class Scene;
class GameObject;
class Transform;
class Canvas;
class PointerHandler;

class InterfaceInput {
  public:
    explicit InterfaceInput(Scene& scene) : scene_(scene) {}

    /// Pixels a pressed pointer must travel before a drag begins.
    float dragThreshold = 10;

    /// The screen size in pixels; handed to every canvas at each Dispatch.
    void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }
    Vector2 ScreenSize() const { return screenSize_; }
    /// The screen's safe area in pixels (empty: the whole screen); handed on with the size.
    void SetSafeArea(Rect pixels) { safeArea_ = pixels; }
    Rect SafeArea() const { return safeArea_; }
    /// Screen pixels per point (Canvas::PixelRatio); handed to every canvas with the size.
    /// Values at or below 0 are ignored.
    void SetPixelRatio(float ratio) {
        if (ratio > 0) pixelRatio_ = ratio;
    }
    float PixelRatio() const { return pixelRatio_; }

    void PointerDown(int pointerId, Vector2 position) { Queue(Kind::Down, pointerId, position); }
    void PointerMove(int pointerId, Vector2 position) { Queue(Kind::Move, pointerId, position); }
    void PointerUp(int pointerId, Vector2 position) { Queue(Kind::Up, pointerId, position); }
    /// Delivers the queued events in the order they came.
    void Dispatch();

    /// The topmost raycast-target element under `position`, or nullptr.
    GameObject* HitTest(Vector2 position);

    enum class Kind { Down, Move, Up };
    struct QueuedEvent {
        Kind kind;
        int pointerId;
        Vector2 position;
    };
    /// The events waiting for the next Dispatch, in the order they came (a recording reads them).
    const std::vector<QueuedEvent>& Queued() const { return queue_; }

  private:
    struct Pointer {
        int id;
        Vector2 pressPosition;
        Vector2 lastPosition;
        Handle<PointerHandler> press;
        Handle<PointerHandler> click;
        Handle<PointerHandler> drag;
        bool dragging = false;
    };

    void Queue(Kind kind, int pointerId, Vector2 position) {
        queue_.push_back({kind, pointerId, position});
    }
    void Down(int pointerId, Vector2 position);
    void Move(int pointerId, Vector2 position);
    void Up(int pointerId, Vector2 position);
    Pointer* Find(int pointerId);
    /// Fills canvases_ (and returns it); reused so that hit tests allocate nothing.
    const std::vector<Canvas*>& CanvasesTopFirst();
    GameObject* HitInTree(Transform& transform, Vector2 position);
    PointerHandler* HandlerFor(GameObject* hit, uint32_t event) const;

    Scene& scene_;
    Vector2 screenSize_{1080, 1920};
    Rect safeArea_;
    float pixelRatio_ = 3;
    std::vector<QueuedEvent> queue_;
    std::vector<QueuedEvent> walking_;
    std::vector<Pointer> pointers_;
    std::vector<Canvas*> canvases_;
};

}  // namespace sizeway
