#pragma once

namespace sizeway {

class TypeRegistry;

/// Adds the component and record types of the road, its parts, collectables and obstacles to `types`.
void RegisterTrackTypes(TypeRegistry& types);

}  // namespace sizeway
