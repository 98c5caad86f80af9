#pragma once

// The player's persisted record: coin total, level counter and worn hat, written by name in
// this order.

#include <string>

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

struct PlayerSaveLoadData {
    SIZEWAY_DECLARE_RECORD(PlayerSaveLoadData)

    /// Coin total of the player.
    int coins = 0;
    /// The level to be played next, counted from 0.
    int level = 0;
    /// Name of the worn hat; empty means none.
    std::string currentWearHat;

    static void Describe(TypeBuilder<PlayerSaveLoadData>& type);
};

}  // namespace sizeway
