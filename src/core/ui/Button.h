#pragma once

// A clickable interface element: a down and an up on it while it is interactable raise onClick.
// A button that is not interactable still takes the pointer (what lies below gets nothing).
// From a pointer's down on it until that pointer comes up the button is pressed, which the
// renderer shows (a finger covers what it presses, so the look has to be plain at its edges).

#include "core/object/EventChannel.h"
#include "core/ui/PointerHandler.h"

namespace sizeway {

class Button : public PointerHandler {
  public:
    SIZEWAY_DECLARE_COMPONENT(Button, PointerHandler)

    /// Whether a click raises onClick.
    bool interactable = true;
    /// Raised on each click.
    EventChannel<> onClick;

    uint32_t HandledEvents() const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    /// Clicks the button from code (as a click would, so only while interactable).
    void Click();
    /// Whether a pointer that went down on the button is still down and the button is
    /// interactable: what the pressed look shows.
    bool IsPressed() const { return pressedPointers_ > 0 && interactable; }

    static void Describe(TypeBuilder<Button>& type);

  private:
    // Pointers that went down on the button and are not yet up (two fingers may share it).
    int pressedPointers_ = 0;
};

}  // namespace sizeway
