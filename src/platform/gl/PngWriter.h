#pragma once

// Saves a frame read back from the renderer as a PNG file (stb_image_write).

#include <cstdint>
#include <string>
#include <vector>

namespace sizeway {

class PngWriter {
  public:
    /// Writes `rgba` (width × height pixels, rows from the bottom, as GL reads them) to `path`
    /// with the top row first; false with `error` set when the file cannot be written.
    static bool Write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error);
};

}  // namespace sizeway
