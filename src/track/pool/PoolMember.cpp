/*
 * Defines the component's type and describes no fields, PoolLink included.
 */
#include "track/pool/PoolMember.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(PoolMember)

}  // namespace sizeway
