#pragma once

// One level: its name and the road-section templates of its track, in track order.

#include <string>
#include <vector>

#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

struct Level {
    SIZEWAY_DECLARE_RECORD(Level)

    /// Shown in the start window; also guards against drawing one level twice in a row.
    std::string name;
    /// Road-section templates in track order.
    std::vector<Handle<GameObject>> complexRoadParts;

    static void Describe(TypeBuilder<Level>& type);
};

}  // namespace sizeway
