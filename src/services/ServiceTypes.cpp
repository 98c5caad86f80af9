#include "core/TypeInfo.h"
#include "game/GameRegistry.h"
#include "services/AnalyticsAndStats.h"
#include "services/Quorrin/Internal/Analytics/AttributionManager.h"
#include "services/QuorrinSDK.h"

namespace sizeway {

void RegisterServiceTypes(TypeRegistry& types) {
    types.Add(AnalyticsAndStats::StaticType());
    types.Add(QuorrinSDK::StaticType());
    types.Add(Quorrin::Internal::Analytics::AttributionManager::StaticType());
}

}  // namespace sizeway
