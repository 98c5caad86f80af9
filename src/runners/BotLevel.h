#pragma once

#include <cstdint>
#include <string>

#include "core/TypeInfo.h"

namespace sizeway {

/// The bot's difficulty. Harder means a higher value; Random stands below Easy.
enum class BotLevel : int32_t {
    Random = 0,
    Easy = 1,
    Normal = 2,
    Hard = 3,
};

inline const EnumInfo& DescribeEnum(BotLevel*) {
    static const EnumInfo info{"BotLevel",
                               {{"Random", 0}, {"Easy", 1}, {"Normal", 2}, {"Hard", 3}}};
    return info;
}

/// The member name of `level` ("Normal"), or its number for a value outside the enumeration.
inline std::string BotLevelName(BotLevel level) {
    const int value = static_cast<int>(level);
    const std::string* name = DescribeEnum(static_cast<BotLevel*>(nullptr)).NameOf(value);
    return name ? *name : std::to_string(value);
}

}  // namespace sizeway
