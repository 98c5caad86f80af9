/*
 * Exposes the tap counter to reflection: both counts and the channel as fields, and IncreaseCount
 * as a named operation.
 */
#include "flow/DebugMaster.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(DebugMaster)

void DebugMaster::Describe(TypeBuilder<DebugMaster>& type) {
    type.Field("count", &DebugMaster::count);
    type.Field("activateCount", &DebugMaster::activateCount);
    type.Field("onStartDebug", &DebugMaster::onStartDebug);
    type.Operation("IncreaseCount", &DebugMaster::IncreaseCount);
}

}  // namespace sizeway
