#pragma once

// Every component type a scene description may name: the engine's and the game's. Each
// subsystem folder registers its own types in its <Folder>Types.cpp.

namespace sizeway {

class TypeRegistry;

void RegisterFlowTypes(TypeRegistry& types);
void RegisterTrackTypes(TypeRegistry& types);
void RegisterRunnerTypes(TypeRegistry& types);
void RegisterProgressionTypes(TypeRegistry& types);
void RegisterUiTypes(TypeRegistry& types);
void RegisterTutorialTypes(TypeRegistry& types);
void RegisterServiceTypes(TypeRegistry& types);
void RegisterSoundTypes(TypeRegistry& types);

/// The engine's types and every subsystem's.
void RegisterAllTypes(TypeRegistry& types);

/// A registry holding all of them, made on first use and shared by whoever only reads it.
const TypeRegistry& AllTypes();

}  // namespace sizeway
