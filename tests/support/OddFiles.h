#pragma once

// Things that can stand at a stored file's path in place of a regular file of a sane size, made
// for the tests of the stores that must refuse them. Each returns false when it cannot be made.

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace sizeway::testing {

inline bool MakeFifo(const std::filesystem::path& p) {
    return ::mkfifo(p.c_str(), 0600) == 0;
}

inline bool MakeLinkTo(const std::filesystem::path& target, const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::create_symlink(target, p, ec);
    return !ec;
}

// A file that starts with text and is made size bytes long without using the disk.
inline bool MakeSparseFile(const std::filesystem::path& p, const std::string& text,
                           std::size_t size) {
    std::ofstream(p) << text;
    std::error_code ec;
    std::filesystem::resize_file(p, size, ec);
    return !ec;
}

inline constexpr std::size_t kEightGigabytes = std::size_t{8} << 30;

}  // namespace sizeway::testing
