#pragma once

namespace sizeway {

class TypeRegistry;

/// Adds the component types that play the game's sounds to `types`.
void RegisterSoundTypes(TypeRegistry& types);

}  // namespace sizeway
