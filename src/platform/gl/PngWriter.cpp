/*
 * Saves RGBA pixels held bottom row first as a PNG file, turning them over in a copy and reporting
 * failure through the result and `error`.
 */
#include "platform/gl/PngWriter.h"

#include <stb_image_write.h>

#include <algorithm>

namespace sizeway {

bool PngWriter::Write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // The sign tests come first, so the size product is formed only from positive numbers; surplus
    // bytes in `rgba` are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < row * static_cast<std::size_t>(height)) {
        error = "no picture to save in " + path;
        return false;
    }
    // The file's first row is the screen's top.
    std::vector<uint8_t> flipped(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // For height 3, y = 0 reads row 2 and y = 2 reads row 0.
        const uint8_t* from = rgba.data() + row * static_cast<std::size_t>(height - 1 - y);
        std::copy(from, from + row, flipped.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write the picture " + path;
        return false;
    }
    return true;
}

}  // namespace sizeway
