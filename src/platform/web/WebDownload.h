#pragma once

// A file the page hands the person to keep: the browser's own download of bytes made in the
// page (a Blob behind a link the page clicks), so nothing leaves the machine and no server is
// asked for anything.

#include <string>
#include <string_view>

namespace sizeway {

class WebDownload {
  public:
    WebDownload() = delete;

    /// Offers `bytes` for download as a file named `name`.
    static void Offer(const std::string& name, std::string_view bytes);
};

}  // namespace sizeway
