#pragma once

// What the complex road needs of the level sequence: the section templates of the level in
// play. The level sequence component implements it; tests use a stand-in.

#include <vector>

#include "core/GameObject.h"
#include "core/Handle.h"

namespace sizeway {

class RoadSectionSource {
  public:
    virtual ~RoadSectionSource() = default;

    /// The road-section templates of the current level, in track order (each template's root
    /// carries a ComplexRoadPart).
    virtual const std::vector<Handle<GameObject>>& GetCurrentRoadSections() = 0;
};

}  // namespace sizeway
