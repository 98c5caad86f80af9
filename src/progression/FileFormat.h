#pragma once

// Where the save text is kept.

#include "core/object/TypeInfo.h"
#include "core/reflect/EnumList.h"

namespace sizeway {

#define SIZEWAY_FILE_FORMAT_MEMBERS(X)                                         \
    X(Text, 0)   /* a text file holding the JSON text */                       \
    X(Binary, 1) /* a binary file holding one LEB128-length-prefixed string */ \
    X(Prefs, 2)  /* the preferences store, under SaveLoadMaster::prefsString */
SIZEWAY_ENUM(FileFormat, int, SIZEWAY_FILE_FORMAT_MEMBERS)

}  // namespace sizeway
