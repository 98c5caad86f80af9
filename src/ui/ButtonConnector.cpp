/*
 * Describes the record to reflection: the button's name and both event channels are registered as
 * fields under the same names as the members.
 */
#include "ui/ButtonConnector.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(ButtonConnector)

void ButtonConnector::Describe(TypeBuilder<ButtonConnector>& type) {
    type.Field("buttonName", &ButtonConnector::buttonName);
    type.Field("buttonClickedEvent", &ButtonConnector::buttonClickedEvent);
    type.Field("windowClosedEvent", &ButtonConnector::windowClosedEvent);
}

}  // namespace sizeway
