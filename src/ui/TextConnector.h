#pragma once

// A fixed text for a window or a tutorial overlay: textValue goes into the first text element
// (in hierarchy order) whose scene object is named textName.

#include <string>

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

struct TextConnector {
    SIZEWAY_DECLARE_RECORD(TextConnector)

    /// Name of the text element's scene object.
    std::string textName;
    /// The text put into it.
    std::string textValue;

    static void Describe(TypeBuilder<TextConnector>& type);
};

}  // namespace sizeway
