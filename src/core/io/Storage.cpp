#include "core/io/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

namespace sizeway {

namespace {

namespace fs = std::filesystem;

std::atomic<bool> durableWrites{true};
std::atomic<std::uint64_t> syncCalls{0};

// Flushes a file or directory to the disk when writes are durable; 0 or -1 with errno set.
int SyncToDisk(int fd) {
    if (!durableWrites.load(std::memory_order_relaxed)) return 0;
    syncCalls.fetch_add(1, std::memory_order_relaxed);
    return ::fsync(fd);
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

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
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

    int Get() const { return fd_; }
    // Closes now and reports close's own failure (a delayed write error shows up here).
    int Close() {
        const int result = ::close(fd_);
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
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

// Clears the temporary file's name of whatever stands there. Unlink removes a file, a FIFO or a
// link (never a link's target); a directory, which unlink refuses, is removed when empty and
// otherwise moved aside whole to a kept copy, since what it holds is not ours to delete. 0 or -1
// with errno set.
int ClearTemporaryName(const char* tmp) {
    if (::unlink(tmp) == 0 || errno == ENOENT) return 0;
    if (errno != EISDIR && errno != EPERM) return -1;
    if (::rmdir(tmp) == 0 || errno == ENOENT) return 0;
    if (errno != ENOTEMPTY && errno != EEXIST) return -1;
    std::string error;
    if (KeepAside(tmp, &error)) return 0;
    errno = EISDIR;
    return -1;
}

// Creates the temporary file exclusively, so nothing found at its name is ever written through:
// a leftover of a killed run, a link planted there or a directory is cleared away first
// (ClearTemporaryName) and the creation tried once more. Returns the descriptor, or -1 with
// errno set.
int CreateTemporary(const char* tmp) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp, kFlags, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
    if (ClearTemporaryName(tmp) != 0) return -1;
    return ::open(tmp, kFlags, 0666);
}

// Writes the whole temporary file and syncs it; returns 0 or an errno value.
int WriteTemporary(const char* tmp, std::string_view bytes) {
    FileDescriptor file(CreateTemporary(tmp));
    if (file.Get() < 0) return errno;
    if (int result = WriteAll(file.Get(), bytes)) return result;
    if (SyncToDisk(file.Get()) != 0) return errno;
    if (file.Close() != 0) return errno;
    return 0;
}

// Renames without replacing anything at `to`; returns 0 or an errno value (EEXIST when taken).
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Some file systems cannot rename without replacing; they get the check below instead.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) return EEXIST;
    if (::rename(from.c_str(), to.c_str()) != 0) return errno;
    return 0;
}

std::string Megabytes(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

// Makes a finished rename durable. Best effort: the new content is already in place, and a
// lost rename after a crash leaves the old file whole, which the contract allows.
void SyncDirectory(const char* directory) {
#ifdef O_DIRECTORY
    FileDescriptor dir(::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) SyncToDisk(dir.Get());
#else
    (void)directory;
#endif
}

}  // namespace

void SetDurableWrites(bool durable) {
    durableWrites.store(durable, std::memory_order_relaxed);
}

bool DurableWrites() {
    return durableWrites.load(std::memory_order_relaxed);
}

std::uint64_t DiskSyncCount() {
    return syncCalls.load(std::memory_order_relaxed);
}

const char* FileKindName(unsigned int mode) {
    if (S_ISLNK(mode)) return "a link";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
#ifdef S_ISSOCK
    if (S_ISSOCK(mode)) return "a socket";
#endif
    return "not a regular file";
}

fs::path DefaultDataDirectory() {
    const std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty()) return fs::path(xdg) / "sizeway";
    const std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return fs::path(home) / ".local" / "share" / "sizeway";
    return fs::path("sizeway-data");
}

namespace {

// Why `fileName` is no plain stored name, or empty; the phrase follows the quoted name.
std::string FileNameFault(std::string_view fileName) {
    if (fileName.empty()) return "is empty";
    if (fileName.front() != '/') return "does not begin with \"/\"";
    const std::string_view name = fileName.substr(1);
    if (name.empty()) return "names no file, only the data directory";
    if (name.find('/') != std::string_view::npos) {
        return "holds a second \"/\", so it names a file in another folder";
    }
    if (name == "." || name == "..") return "names a folder, not a file";
    if (name.find('\0') != std::string_view::npos) return "holds a NUL character";
    for (const std::string_view own : {kLockFileName, kPreferencesFileName, kAnalyticsFolderName}) {
        const bool derived = name.size() > own.size() && name.substr(0, own.size()) == own &&
                             name[own.size()] == '.';
        if (name == own || derived) {
            return "takes the program's own \"" + std::string(own) + "\" (or a name made from it)";
        }
    }
    return {};
}

}  // namespace

std::string StoredFileNameProblem(std::string_view fileName) {
    std::string fault = FileNameFault(fileName);
    if (fault.empty()) return fault;
    std::string quoted;
    for (const char c : fileName) quoted += c == '\0' ? std::string("\\0") : std::string(1, c);
    return "the stored file name \"" + quoted + "\" " + fault +
           "; it must be \"/\" and a plain file name of its own, such as \"/save.json\"";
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

std::optional<std::string> Storage::StoredFilePath(std::string_view fileName,
                                                   std::string* error) const {
    if (std::string problem = StoredFileNameProblem(fileName); !problem.empty()) {
        Fail(error, std::move(problem));
        return std::nullopt;
    }
    return DataDirectoryString() + std::string(fileName);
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
        if (count == 0) return content;
        if (count < 0) {
            if (errno == EINTR) continue;
            FailErrno(error, "cannot read", path, errno);
            return std::nullopt;
        }
        content.append(buffer, static_cast<size_t>(count));
    }
}

namespace {

std::string TooLargeMessage(const fs::path& path, std::optional<std::size_t> size,
                            std::size_t maxBytes, std::string_view holder) {
    return path.string() + " holds " +
           (size ? std::to_string(*size) + " bytes, more" : std::string("more")) + " than the " +
           Megabytes(maxBytes) + " " + std::string(holder) + " may hold";
}

}  // namespace

std::optional<std::string> ReadFileUpTo(const fs::path& path, std::size_t maxBytes,
                                        std::string_view holder, std::string* error) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        FailErrno(error, "cannot open", path, errno);
        return std::nullopt;
    }
    // The size is known for a regular file only; a stream is cut off at the first byte too many.
    const auto tooLarge = [&](std::optional<std::size_t> size) {
        Fail(error, TooLargeMessage(path, size, maxBytes, holder));
        return std::nullopt;
    };
    struct stat opened {};
    std::size_t expected = 0;
    if (::fstat(file.Get(), &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_size > 0) {
        expected = static_cast<std::size_t>(opened.st_size);
        if (expected > maxBytes) return tooLarge(expected);
    }
    // A regular file is read into a text of its size plus one byte, so that its end shows in the
    // same read and the text never grows; other files grow it as they deliver.
    std::string content(std::min(expected, maxBytes) + 1, '\0');
    std::size_t got = 0;
    while (true) {
        if (got == content.size()) {
            if (got > maxBytes) return tooLarge(std::nullopt);
            content.resize(std::min(std::max<std::size_t>(2 * got, 16384), maxBytes + 1));
        }
        const ssize_t count = ::read(file.Get(), content.data() + got, content.size() - got);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            FailErrno(error, "cannot read", path, errno);
            return std::nullopt;
        }
        got += static_cast<std::size_t>(count);
    }
    content.resize(got);
    return content;
}

namespace {

std::string StoredFileTooLarge(const fs::path& path, std::size_t size) {
    return path.string() + " holds " + std::to_string(size) + " bytes, more than the " +
           Megabytes(kMaxStoredFileBytes) + " a stored file may hold";
}

// Opens a stored file for reading if it is a regular file no larger than a stored file may be;
// otherwise says why in `problem` and returns a closed descriptor.
FileDescriptor OpenStoredRegular(const fs::path& path, struct stat& opened, std::string& problem) {
    // Non-blocking, so a FIFO opens at once instead of waiting for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        FailErrno(&problem, "cannot open", path, errno);
        return file;
    }
    if (::fstat(file.Get(), &opened) != 0) {
        FailErrno(&problem, "cannot look at", path, errno);
        return FileDescriptor(-1);
    }
    if (!S_ISREG(opened.st_mode)) {
        problem = path.string() + " is " + FileKindName(opened.st_mode) +
                  ", not a regular file; only regular files are read";
        return FileDescriptor(-1);
    }
    if (opened.st_size > 0 && static_cast<std::size_t>(opened.st_size) > kMaxStoredFileBytes) {
        problem = StoredFileTooLarge(path, static_cast<std::size_t>(opened.st_size));
        return FileDescriptor(-1);
    }
    return file;
}

// Reads an opened stored file to its end; a file that grows while it is read is held to the
// same limit.
std::optional<std::string> ReadStoredContent(const FileDescriptor& file, const fs::path& path,
                                             off_t sizeSeen, std::string& problem) {
    std::string content;
    content.reserve(static_cast<std::size_t>(std::max<off_t>(sizeSeen, 0)));
    char buffer[16384];
    while (true) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count == 0) return content;
        if (count < 0) {
            if (errno == EINTR) continue;
            FailErrno(&problem, "cannot read", path, errno);
            return std::nullopt;
        }
        content.append(buffer, static_cast<size_t>(count));
        if (content.size() > kMaxStoredFileBytes) {
            problem = StoredFileTooLarge(path, content.size());
            return std::nullopt;
        }
    }
}

}  // namespace

StoredFile ReadStoredFile(const fs::path& path) {
    StoredFile result;
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return result;  // nothing stored
        result.state = StoredFile::State::Unreadable;
        FailErrno(&result.problem, "cannot look at", path, errno);
        return result;
    }
    result.state = StoredFile::State::Unreadable;
    struct stat opened {};
    const FileDescriptor file = OpenStoredRegular(path, opened, result.problem);
    if (file.Get() < 0) return result;
    std::optional<std::string> content =
        ReadStoredContent(file, path, opened.st_size, result.problem);
    if (!content) return result;
    result.state = StoredFile::State::Read;
    result.bytes = std::move(*content);
    return result;
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
    // The names are made in storage kept per thread: the game saves at the end of every race,
    // and building paths for it would allocate each time.
    thread_local std::string tmp;
    thread_local std::string directory;
    tmp.assign(path.native());
    tmp += ".tmp";
    if (int result = WriteTemporary(tmp.c_str(), bytes)) {
        ::unlink(tmp.c_str());
        return Fail(error, "cannot write " + path.string() + " (through " + tmp +
                               "): " + std::strerror(result));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int result = errno;
        ::unlink(tmp.c_str());
        return FailErrno(error, "cannot replace", path, result);
    }
    // The directory that holds the file's entry: up to its last separator, "." for a bare name.
    const std::string& name = path.native();
    const std::size_t slash = name.rfind('/');
    directory.clear();
    if (slash == std::string::npos) {
        directory.push_back('.');
    } else {
        directory.append(name.data(), slash == 0 ? 1 : slash);
    }
    SyncDirectory(directory.c_str());
    return true;
}

bool AppendToFile(const fs::path& path, std::string_view bytes, std::string* error) {
    FileDescriptor file(::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (file.Get() < 0) return FailErrno(error, "cannot open", path, errno);
    struct stat before {};
    const bool regular = ::fstat(file.Get(), &before) == 0 && S_ISREG(before.st_mode);
    int result = WriteAll(file.Get(), bytes);
    if (result == 0 && file.Close() != 0) result = errno;
    if (result == 0) return true;
    // Cut a partial append off again, so every line in the file stays whole.
    if (regular && file.Get() >= 0) (void)!::ftruncate(file.Get(), before.st_size);
    return FailErrno(error, "cannot append to", path, result);
}

std::string KeptCopyName(std::string_view base, int number) {
    std::string name(base);
    name += ".corrupt";
    if (number > 0) name += "." + std::to_string(number);
    return name;
}

std::optional<int> KeptCopyNumber(std::string_view base, std::string_view name) {
    const std::string first = KeptCopyName(base, 0);
    if (name.substr(0, first.size()) != first) return std::nullopt;
    std::string_view rest = name.substr(first.size());
    if (rest.empty()) return 0;
    if (rest.front() != '.') return std::nullopt;
    rest.remove_prefix(1);
    // Digits only and no leading zero: exactly the names KeptCopyName makes.
    if (rest.empty() || rest.front() == '0') return std::nullopt;
    int number = 0;
    const auto [end, fault] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (fault != std::errc() || end != rest.data() + rest.size() || number <= 0) {
        return std::nullopt;
    }
    return number;
}

KeptCopyPlan PlanKeptCopy(std::string_view base, const std::vector<std::string>& names) {
    std::vector<int> present;
    for (const std::string& name : names) {
        if (std::optional<int> number = KeptCopyNumber(base, name)) present.push_back(*number);
    }
    KeptCopyPlan plan;
    if (present.empty()) return plan;
    const int newest = *std::max_element(present.begin(), present.end());
    if (newest == std::numeric_limits<int>::max()) {
        // No later number exists: the oldest copies make room instead, and the newest is kept.
        plan.next = newest;
        return plan;
    }
    plan.next = newest + 1;
    for (int number : present) {
        if (number <= plan.next - kKeptCopies) plan.expired.push_back(number);
    }
    std::sort(plan.expired.begin(), plan.expired.end());
    return plan;
}

std::optional<fs::path> KeepAside(const fs::path& path, std::string* error) {
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string base = path.filename().string();
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    KeptCopyPlan plan = PlanKeptCopy(base, names);
    // Another copy may appear between the listing and the move; a taken name moves on.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path copy = directory / KeptCopyName(base, plan.next);
        const int result = RenameNoReplace(path, copy);
        if (result == EEXIST && plan.next < std::numeric_limits<int>::max()) {
            ++plan.next;
            continue;
        }
        if (result != 0) {
            FailErrno(error, "cannot move aside", path, result);
            return std::nullopt;
        }
        for (int number : plan.expired) {
            if (number <= plan.next - kKeptCopies) {
                std::error_code ignored;
                fs::remove(directory / KeptCopyName(base, number), ignored);
            }
        }
        SyncDirectory(directory.c_str());
        return copy;
    }
    Fail(error, "cannot move aside " + path.string() + ": every kept-copy name is taken");
    return std::nullopt;
}

}  // namespace sizeway
