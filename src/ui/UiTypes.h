#pragma once

namespace sizeway {

class TypeRegistry;

/// Adds the component and record types of the windows, connectors and motion effects to `types`.
void RegisterUiTypes(TypeRegistry& types);

}  // namespace sizeway
