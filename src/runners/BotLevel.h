#pragma once

#include <cstdint>
#include <string>

#include "core/object/TypeInfo.h"
#include "core/reflect/EnumList.h"

namespace sizeway {

/// The bot's difficulty. Harder means a higher value; Random stands below Easy.
#define SIZEWAY_BOT_LEVEL_MEMBERS(X) \
    X(Random, 0)                     \
    X(Easy, 1)                       \
    X(Normal, 2)                     \
    X(Hard, 3)
SIZEWAY_ENUM(BotLevel, int32_t, SIZEWAY_BOT_LEVEL_MEMBERS)

/// The member name of `level` ("Normal"), or its number for a value outside the enumeration.
inline std::string BotLevelName(BotLevel level) {
    const int value = static_cast<int>(level);
    const std::string* name = DescribeEnum(static_cast<BotLevel*>(nullptr)).NameOf(value);
    return name ? *name : std::to_string(value);
}

}  // namespace sizeway
