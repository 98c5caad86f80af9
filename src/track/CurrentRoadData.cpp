/*
 * Registers the record's two road part handles with reflection by name; it holds no other logic.
 */
#include "track/CurrentRoadData.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(CurrentRoadData)

void CurrentRoadData::Describe(TypeBuilder<CurrentRoadData>& type) {
    type.Field("currentRoadPart", &CurrentRoadData::currentRoadPart);
    type.Field("nextRoadPart", &CurrentRoadData::nextRoadPart);
}

}  // namespace sizeway
