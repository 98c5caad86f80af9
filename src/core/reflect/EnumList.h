#pragma once

// One list per reflected enumeration serves both the enumeration and its stored names, so a
// member cannot be added to one and forgotten in the other:
//     #define SIZEWAY_BOT_LEVEL_MEMBERS(X) X(Random, 0) X(Easy, 1) X(Normal, 2) X(Hard, 3)
//     SIZEWAY_ENUM(BotLevel, int32_t, SIZEWAY_BOT_LEVEL_MEMBERS)
// defines `enum class BotLevel : int32_t` and its DescribeEnum, which names each member as
// written ("Random", "Easy", ...) with its number.

#include "core/object/TypeInfo.h"

#define SIZEWAY_ENUM_MEMBER(Name, Value) Name = Value,
#define SIZEWAY_ENUM_NAME(Name, Value) {#Name, Value},

/// Defines `enum class Enum : Underlying` from `List` and the DescribeEnum of the same members.
#define SIZEWAY_ENUM(Enum, Underlying, List)                                     \
    enum class Enum : Underlying { List(SIZEWAY_ENUM_MEMBER) };                  \
    inline const ::sizeway::EnumInfo& DescribeEnum(Enum*) {                      \
        static const ::sizeway::EnumInfo info{#Enum, {List(SIZEWAY_ENUM_NAME)}}; \
        return info;                                                             \
    }
