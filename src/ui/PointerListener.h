#pragma once

// A pointer area on an interface element: a pointer going down on it raises onPointerDown, and
// that pointer going up (wherever it is then) raises onPointerUp. Other pointer events pass on
// to the element's ancestors.

#include "core/object/EventChannel.h"
#include "core/ui/PointerHandler.h"

namespace sizeway {

class PointerListener : public PointerHandler {
  public:
    SIZEWAY_DECLARE_COMPONENT(PointerListener, PointerHandler)

    /// Raised when a pointer goes down on the element.
    EventChannel<> onPointerDown;
    /// Raised when that pointer goes up.
    EventChannel<> onPointerUp;

    uint32_t HandledEvents() const override { return pointer::kDown | pointer::kUp; }
    void OnPointerDown(const PointerEventData& data) override {
        (void)data;
        onPointerDown.Raise();
    }
    void OnPointerUp(const PointerEventData& data) override {
        (void)data;
        onPointerUp.Raise();
    }

    static void Describe(TypeBuilder<PointerListener>& type);
};

}  // namespace sizeway
