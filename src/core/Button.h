#pragma once

// A clickable interface element: a down and an up on it while it is interactable raise onClick.
// A button that is not interactable still takes the pointer (what lies below gets nothing).

#include "core/EventChannel.h"
#include "core/PointerHandler.h"

namespace sizeway {

class Button : public PointerHandler {
  public:
    SIZEWAY_DECLARE_COMPONENT(Button, PointerHandler)

    /// Whether a click raises onClick.
    bool interactable = true;
    /// Raised on each click.
    EventChannel<> onClick;

    uint32_t HandledEvents() const override;
    void OnPointerClick(const PointerEventData& data) override;
    /// Clicks the button from code (as a click would, so only while interactable).
    void Click();

    static void Describe(TypeBuilder<Button>& type);
};

}  // namespace sizeway
