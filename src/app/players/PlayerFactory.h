#pragma once

// Makes the automatic player that --player names.

#include <memory>
#include <string>

#include "app/players/AutomaticPlayer.h"

namespace sizeway {

/// The players' names as a fault message lists them.
extern const char* const kAutomaticPlayerNames;

/// True when `name` is a player's name: idle, perfect, novice (with or without ":OPTIONS"),
/// random or script:FILE (neither the options nor the file are read here).
bool IsAutomaticPlayerName(const std::string& name);

/// The player named `name` (a script is read from its file); nullptr with `error` set when the
/// name is unknown or the script cannot be read.
std::unique_ptr<AutomaticPlayer> MakeAutomaticPlayer(const std::string& name, std::string& error);

}  // namespace sizeway
