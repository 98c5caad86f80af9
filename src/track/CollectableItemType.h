#pragma once

#include <cstdint>

#include "core/TypeInfo.h"

namespace sizeway {

/// What a collectable on the road counts as.
enum class CollectableItemType : int32_t { Coin = 0, Key = 1 };

inline const EnumInfo& DescribeEnum(CollectableItemType*) {
    static const EnumInfo info{"CollectableItemType", {{"Coin", 0}, {"Key", 1}}};
    return info;
}

}  // namespace sizeway
