#pragma once

// Base of components that react to the pointer on an interface element. InterfaceInput finds
// the topmost raycast-target graphic under the pointer and hands each event to the nearest
// handler on that element or its ancestors that handles that kind of event (see HandledEvents).
// Only enabled handlers on active objects are asked.

#include <cstdint>

#include "core/object/Component.h"
#include "core/reflect/ReflectionFwd.h"
#include "core/ui/PointerEventData.h"

namespace sizeway {

namespace pointer {
enum Event : uint32_t {
    kDown = 1u << 0,
    kUp = 1u << 1,
    kClick = 1u << 2,
    kBeginDrag = 1u << 3,
    kDrag = 1u << 4,
    kEndDrag = 1u << 5,
    kAll = 0x3f,
};
}  // namespace pointer

class PointerHandler : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(PointerHandler, Component)

    /// The pointer::Event kinds this handler takes; others pass on to its ancestors.
    virtual uint32_t HandledEvents() const { return pointer::kAll; }

    /// The pointer went down on this element.
    virtual void OnPointerDown(const PointerEventData& data) { (void)data; }
    /// The pointer that went down here came up (wherever it is now).
    virtual void OnPointerUp(const PointerEventData& data) { (void)data; }
    /// The pointer went down and up on this same element.
    virtual void OnPointerClick(const PointerEventData& data) { (void)data; }
    /// The pointer that went down here moved beyond the drag threshold.
    virtual void OnBeginDrag(const PointerEventData& data) { (void)data; }
    /// The dragging pointer moved.
    virtual void OnDrag(const PointerEventData& data) { (void)data; }
    /// The dragging pointer came up.
    virtual void OnEndDrag(const PointerEventData& data) { (void)data; }
};

}  // namespace sizeway
