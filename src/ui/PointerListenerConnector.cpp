/*
 * Registers the record's three fields with reflection; it holds just a name and two channels, and
 * has no code that raises them.
 */
#include "ui/PointerListenerConnector.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(PointerListenerConnector)

void PointerListenerConnector::Describe(TypeBuilder<PointerListenerConnector>& type) {
    type.Field("pointerListenerName", &PointerListenerConnector::pointerListenerName);
    type.Field("onPointerDown", &PointerListenerConnector::onPointerDown);
    type.Field("onPointerUp", &PointerListenerConnector::onPointerUp);
}

}  // namespace sizeway
