/*
 * Hands the registry the static types of three service classes; a further type needs its own Add
 * call here.
 */
#include "services/ServiceTypes.h"

#include "core/object/TypeInfo.h"
#include "services/AnalyticsAndStats.h"
#include "services/AttributionManager.h"
#include "services/QuorrinSDK.h"

namespace sizeway {

void RegisterServiceTypes(TypeRegistry& types) {
    types.Add(AnalyticsAndStats::StaticType());
    types.Add(QuorrinSDK::StaticType());
    types.Add(AttributionManager::StaticType());
}

}  // namespace sizeway
