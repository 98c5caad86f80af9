#pragma once

// A fresh, empty directory for one test, removed with everything in it when the test ends.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace sizeway::testing {

class TempDirectory {
  public:
    /// Makes "<base>/sizeway-<tag>-<process id>", emptied first if a crashed run left it.
    explicit TempDirectory(const std::string& tag, const std::filesystem::path& base =
                                                       std::filesystem::temp_directory_path())
        : path_(base / ("sizeway-" + tag + "-" + std::to_string(::getpid()))) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
    }
    ~TempDirectory() {
        std::error_code ec;
        // A test may have taken the write permission away to provoke failures.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// The path of `name` inside the directory.
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace sizeway::testing
