#pragma once

// Every component type a scene description may name: the engine's and the game's. Each
// subsystem folder declares its own registration in its <Folder>Types.h.

namespace sizeway {

class TypeRegistry;

/// The engine's types and every subsystem's.
void RegisterAllTypes(TypeRegistry& types);

/// A registry holding all of them, made on first use and shared by whoever only reads it.
const TypeRegistry& AllTypes();

}  // namespace sizeway
