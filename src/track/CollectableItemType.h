#pragma once

#include <cstdint>

#include "core/object/TypeInfo.h"
#include "core/reflect/EnumList.h"

namespace sizeway {

/// What a collectable on the road counts as.
#define SIZEWAY_COLLECTABLE_ITEM_TYPE_MEMBERS(X) \
    X(Coin, 0)                                   \
    X(Key, 1)
SIZEWAY_ENUM(CollectableItemType, int32_t, SIZEWAY_COLLECTABLE_ITEM_TYPE_MEMBERS)

}  // namespace sizeway
