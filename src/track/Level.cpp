/*
 * Registers a level's name and its list of road-section templates as reflected fields.
 */
#include "track/Level.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Level)

void Level::Describe(TypeBuilder<Level>& type) {
    type.Field("name", &Level::name);
    type.Field("complexRoadParts", &Level::complexRoadParts);
}

}  // namespace sizeway
