#pragma once

#include <cstdint>

#include "core/TypeInfo.h"

namespace sizeway {

/// Whose body a CharacterMaster drives. Only the player's body wears the chosen hat, follows hat
/// changes, requests haptic pulses and switches its main body's interpolation.
enum class CharacterType : int32_t {
    Player = 0,
    Bot = 1,
};

inline const EnumInfo& DescribeEnum(CharacterType*) {
    static const EnumInfo info{"CharacterType", {{"Player", 0}, {"Bot", 1}}};
    return info;
}

}  // namespace sizeway
