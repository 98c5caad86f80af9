/*
 * Registers the record's two fields with reflection, so that entries of Rotator's rotationsList
 * can be described.
 */
#include "ui/NamedVector3.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(NamedVector3)

void NamedVector3::Describe(TypeBuilder<NamedVector3>& type) {
    type.Field("name", &NamedVector3::name);
    type.Field("vector", &NamedVector3::vector);
}

}  // namespace sizeway
