#pragma once

namespace sizeway {

class TypeRegistry;

/// Adds the component and record types of the runners' bodies, players, input and camera to `types`.
void RegisterRunnerTypes(TypeRegistry& types);

}  // namespace sizeway
