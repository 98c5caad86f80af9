#pragma once

namespace sizeway {

class TypeRegistry;

/// Adds the engine's own component types (physics, animation, rendering, interface) to `types`.
void RegisterCoreTypes(TypeRegistry& types);

}  // namespace sizeway
