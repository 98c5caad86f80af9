/*
 * Counts the pointers held on a button and raises onClick for a pointer click or a call from code.
 * Both ways end in Click, which holds the check on whether the button may fire.
 */
#include "core/ui/Button.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Button)

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable);
    type.Field("onClick", &Button::onClick);
    type.Operation("Click", &Button::Click);
}

// Drag kinds are left out, so a drag begun on the button can go to an ancestor.
uint32_t Button::HandledEvents() const {
    return pointer::kDown | pointer::kUp | pointer::kClick;
}

void Button::OnPointerDown(const PointerEventData& data) {
    PointerHandler::OnPointerDown(data);
    ++pressedPointers_;
}

void Button::OnPointerUp(const PointerEventData& data) {
    PointerHandler::OnPointerUp(data);
    // The count stays at zero when an up has no counted down.
    if (pressedPointers_ > 0) --pressedPointers_;
}

void Button::OnPointerClick(const PointerEventData& data) {
    PointerHandler::OnPointerClick(data);
    Click();
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Raise();
}

}  // namespace sizeway
