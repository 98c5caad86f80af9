/*
 * Registers the listener's two channels with reflection; the class's inline overrides are what
 * raise them.
 */
#include "ui/PointerListener.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(PointerListener)

void PointerListener::Describe(TypeBuilder<PointerListener>& type) {
    type.Field("onPointerDown", &PointerListener::onPointerDown);
    type.Field("onPointerUp", &PointerListener::onPointerUp);
}

}  // namespace sizeway
