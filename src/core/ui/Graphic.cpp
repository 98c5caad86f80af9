/*
 * Describes the tint and the raycast flag shared by visible elements to the reflection system.
 */
#include "core/ui/Graphic.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Graphic)

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace sizeway
