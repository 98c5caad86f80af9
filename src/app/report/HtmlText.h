#pragma once

// Text set into the report's page.

#include <string>

namespace sizeway {

/// `text` safe inside an element or a quoted attribute of either kind: & < > " ' as entities.
std::string EscapeHtml(const std::string& text);

}  // namespace sizeway
