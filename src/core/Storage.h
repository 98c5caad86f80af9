#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sizeway {

// The per-user data directory: $XDG_DATA_HOME/sizeway when XDG_DATA_HOME is set and not empty,
// else $HOME/.local/share/sizeway, else ./sizeway-data.
std::filesystem::path DefaultDataDirectory();

// The persistent data directory that progress files and preferences live in.
class Storage {
  public:
    explicit Storage(std::filesystem::path dataDirectory);

    // The directory as given.
    const std::filesystem::path& DataDirectory() const { return dataDirectory_; }
    // The directory as text without a trailing separator, so a file name that begins with '/'
    // can be appended directly ("<dir>/save.json").
    std::string DataDirectoryString() const;
    // Creates the directory and its parents when missing; false (with the reason) when it
    // cannot be created or a non-directory is in the way.
    bool EnsureDataDirectory(std::string* error = nullptr);

  private:
    std::filesystem::path dataDirectory_;
};

// None of these throw; each failure is reported through `error` (when given) as one line that
// names the path and the system's reason.

// The whole file as bytes; nullopt when it is missing or cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path,
                                        std::string* error = nullptr);

// True when a regular file (or a link to one) is at `path`.
bool FileExists(const std::filesystem::path& path);

// Replaces the file's content so that, whatever happens (a failed write, a full disk, the
// process killed midway), the file afterwards holds either its old content or `bytes`, whole.
// The bytes go to "<name>.tmp" in the same directory, are flushed to the disk, and the temporary
// file is renamed over the target; the directory is then synced so the rename itself persists.
// On failure the temporary file is removed and the old file is left untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::string* error = nullptr);

// Copies a file's content to `to` (written atomically, replacing what is there), e.g. to keep a
// damaged save beside the original before starting afresh.
bool CopyFileTo(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* error = nullptr);

}  // namespace sizeway
