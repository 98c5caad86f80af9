/*
 * Defines the reflection data for PointerHandler, using the shared type macro.
 */
#include "core/PointerHandler.h"

#include "core/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(PointerHandler)

}  // namespace sizeway
