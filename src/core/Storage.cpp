/*
 * Finds the per-user data directory and reads, writes and copies whole files through POSIX
 * descriptors. A replacement runs in a fixed order: write a temporary file, sync it, close it,
 * rename it over the target, then sync the directory. The helpers that write hand errno values up
 * as ints, and the outer functions turn them into one-line messages. Copying is a full read
 * followed by such a replacement.
 */
#include "core/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace sizeway {

namespace {

namespace fs = std::filesystem;

// Returns false in every case, so a caller can report and leave in one statement; a null `error`
// drops the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// The errno value comes in as an argument because building the message may itself change errno.
bool FailErrno(std::string* error, std::string_view what, const fs::path& path, int errnoValue) {
    return Fail(error, std::string(what) + " " + path.string() + ": " + std::strerror(errnoValue));
}

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Closes on every path out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    // Closes now and reports close's own failure (a delayed write error shows up here).
    int Close() {
        const int result = ::close(fd_);
        // Cleared even when close failed, so the destructor can't close the number again after it
        // may have been reused for another file.
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// Writes everything, retrying short writes and interrupted calls; returns 0 or an errno value.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A short write leaves the rest: if 300 of 1000 bytes went out, the next pass offers the
        // remaining 700.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

// Writes the whole temporary file and syncs it; returns 0 or an errno value.
int WriteTemporary(const fs::path& tmp, std::string_view bytes) {
    FileDescriptor file(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.Get() < 0) return errno;
    if (int result = WriteAll(file.Get(), bytes)) return result;
    // The sync must come before the caller's rename, or a crash could leave the new name on
    // incomplete data. The errno result is copied before the destructor closes the descriptor,
    // which could overwrite it.
    if (::fsync(file.Get()) != 0) return errno;
    if (file.Close() != 0) return errno;
    return 0;
}

// Makes a finished rename durable. Best effort: the new content is already in place, and a
// lost rename after a crash leaves the old file whole, which the contract allows.
void SyncDirectory(const fs::path& directory) {
#ifdef O_DIRECTORY
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
#else
    (void)directory;
#endif
}

}  // namespace

fs::path DefaultDataDirectory() {
    const std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty()) return fs::path(xdg) / "sizeway";
    const std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return fs::path(home) / ".local" / "share" / "sizeway";
    return fs::path("sizeway-data");
}

Storage::Storage(fs::path dataDirectory) : dataDirectory_(std::move(dataDirectory)) {}

std::string Storage::DataDirectoryString() const {
    std::string text = dataDirectory_.string();
    // Keep a lone "/" so the root directory still reads as a path.
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool Storage::EnsureDataDirectory(std::string* error) {
    std::error_code ec;
    // A directory that already exists is not an error here, so repeated calls succeed.
    fs::create_directories(dataDirectory_, ec);
    if (ec) {
        return Fail(
            error, "cannot create data directory " + dataDirectory_.string() + ": " + ec.message());
    }
    if (!fs::is_directory(dataDirectory_, ec)) {
        return Fail(error, "data directory " + dataDirectory_.string() + " is not a directory");
    }
    return true;
}

std::optional<std::string> ReadTextFile(const fs::path& path, std::string* error) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        FailErrno(error, "cannot open", path, errno);
        return std::nullopt;
    }
    std::string content;
    char buffer[16384];
    while (true) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        // Zero means end of file, so an empty file gives an empty string, not nullopt.
        if (count == 0) return content;
        if (count < 0) {
            if (errno == EINTR) continue;
            FailErrno(error, "cannot read", path, errno);
            return std::nullopt;
        }
        content.append(buffer, static_cast<size_t>(count));
    }
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    // With the error code overload, a path that can't be examined counts as false instead of
    // throwing.
    return fs::is_regular_file(path, ec);
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
    fs::path tmp = path;
    // Appends to the full name, so "save.json" becomes "save.json.tmp" beside the target.
    tmp += ".tmp";
    if (int result = WriteTemporary(tmp, bytes)) {
        ::unlink(tmp.c_str());
        return Fail(error, "cannot write " + path.string() + " (through " + tmp.string() +
                               "): " + std::strerror(result));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // Saved first because unlink may overwrite errno.
        const int result = errno;
        ::unlink(tmp.c_str());
        return FailErrno(error, "cannot replace", path, result);
    }
    fs::path directory = path.parent_path();
    // A bare "save.json" has an empty parent path, which open would reject, so "." stands for the
    // current directory.
    SyncDirectory(directory.empty() ? fs::path(".") : directory);
    return true;
}

bool CopyFileTo(const fs::path& from, const fs::path& to, std::string* error) {
    std::optional<std::string> content = ReadTextFile(from, error);
    // Tests only whether the read succeeded; an empty source is still copied. A failed read leaves
    // `to` untouched.
    if (!content) return false;
    return WriteFileAtomic(to, *content, error);
}

}  // namespace sizeway
