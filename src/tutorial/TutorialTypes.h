#pragma once

namespace sizeway {

class TypeRegistry;

/// Adds the component and record types of the tutorial's controller, stages and markers to `types`.
void RegisterTutorialTypes(TypeRegistry& types);

}  // namespace sizeway
