#pragma once

namespace sizeway {

class TypeRegistry;

/// Adds the component and record types of the player's record and hats to `types`.
void RegisterProgressionTypes(TypeRegistry& types);

}  // namespace sizeway
