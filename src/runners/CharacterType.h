#pragma once

#include <cstdint>

#include "core/object/TypeInfo.h"
#include "core/reflect/EnumList.h"

namespace sizeway {

/// Whose body a CharacterMaster drives. Only the player's body wears the chosen hat, follows hat
/// changes, requests haptic pulses and switches its main body's interpolation.
#define SIZEWAY_CHARACTER_TYPE_MEMBERS(X) \
    X(Player, 0)                          \
    X(Bot, 1)
SIZEWAY_ENUM(CharacterType, int32_t, SIZEWAY_CHARACTER_TYPE_MEMBERS)

}  // namespace sizeway
