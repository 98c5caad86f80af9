/*
 * Raises onClick for a pointer click or a call from code, both through the one interactable and
 * active check in Click.
 */
#include "core/Button.h"

namespace sizeway {

uint32_t Button::HandledEvents() const {
    return pointer::kDown | pointer::kUp | pointer::kClick;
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
