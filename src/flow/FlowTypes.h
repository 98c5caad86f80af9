#pragma once

namespace sizeway {

class TypeRegistry;

/// Adds the component and record types of the game's controllers (game, levels' life cycle, statistics, debug) to `types`.
void RegisterFlowTypes(TypeRegistry& types);

}  // namespace sizeway
