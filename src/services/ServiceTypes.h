#pragma once

namespace sizeway {

class TypeRegistry;

/// Adds the component and record types of analytics and attribution to `types`.
void RegisterServiceTypes(TypeRegistry& types);

}  // namespace sizeway
