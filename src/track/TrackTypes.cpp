/*
 * Hands the type descriptors of the track's components to the registry passed in, one Add per
 * type. A further track component needs both its include and its own line here to reach the
 * registry through this function.
 */
#include "track/TrackTypes.h"

#include "core/object/TypeInfo.h"
#include "track/BaseRoadMaster.h"
#include "track/BurstEffect.h"
#include "track/CollectableItem.h"
#include "track/ComplexRoadMaster.h"
#include "track/ComplexRoadPart.h"
#include "track/HintObject.h"
#include "track/InteractObj.h"
#include "track/PulseEffect.h"
#include "track/RoadMaster.h"
#include "track/RoadPart.h"
#include "track/RoadPartSweeper.h"
#include "track/pool/PoolMember.h"

namespace sizeway {

void RegisterTrackTypes(TypeRegistry& types) {
    types.Add(BaseRoadMaster::StaticType());
    types.Add(ComplexRoadMaster::StaticType());
    types.Add(RoadMaster::StaticType());
    types.Add(RoadPart::StaticType());
    types.Add(RoadPartSweeper::StaticType());
    types.Add(ComplexRoadPart::StaticType());
    types.Add(InteractObj::StaticType());
    types.Add(BurstEffect::StaticType());
    types.Add(PulseEffect::StaticType());
    types.Add(HintObject::StaticType());
    types.Add(CollectableItem::StaticType());
    // Pool and ObjectPool are plain classes without a type descriptor, so this link component
    // stands for the pools here.
    types.Add(PoolMember::StaticType());
}

}  // namespace sizeway
