#pragma once

// A value for a window's text element, built by callers at each opening: fieldValue goes into
// the first text element (in hierarchy order) whose scene object is named fieldName. Field
// values are bound after the fixed texts, so they win over a fixed text for the same element.

#include <string>
#include <utility>

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

struct FieldConnector {
    SIZEWAY_DECLARE_RECORD(FieldConnector)

    FieldConnector() = default;
    FieldConnector(std::string name, std::string value)
        : fieldName(std::move(name)), fieldValue(std::move(value)) {}

    /// Name of the text element's scene object.
    std::string fieldName;
    /// The text put into it.
    std::string fieldValue;

    friend bool operator==(const FieldConnector&, const FieldConnector&) = default;

    static void Describe(TypeBuilder<FieldConnector>& type);
};

}  // namespace sizeway
