#pragma once

// Where the save text is kept.

#include "core/TypeInfo.h"

namespace sizeway {

enum class FileFormat : int {
    Text = 0,    ///< a text file holding the JSON text
    Binary = 1,  ///< a binary file holding one LEB128-length-prefixed string
    Prefs = 2,   ///< the preferences store, under SaveLoadMaster::prefsString
};

inline const EnumInfo& DescribeEnum(FileFormat*) {
    static const EnumInfo info{"FileFormat", {{"Text", 0}, {"Binary", 1}, {"Prefs", 2}}};
    return info;
}

}  // namespace sizeway
