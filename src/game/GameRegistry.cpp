// Registers the game's component and record types with the engine's type registry.
