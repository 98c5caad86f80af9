/*
 * Defines the reflected type for the pointer handler base, without fields.
 */
#include "core/ui/PointerHandler.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(PointerHandler)

}  // namespace sizeway
