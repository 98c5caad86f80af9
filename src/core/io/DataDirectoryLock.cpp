#include "core/io/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

#include "core/io/Storage.h"

namespace sizeway {

namespace {

// Never through a link, never waiting on a FIFO, never taking a terminal: the lock file is a
// plain file of ours, in our directory.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// How long a start waits for another that is moving an odd entry aside (a rename or two).
constexpr auto kSetAsideWait = std::chrono::seconds(2);

// The holder's process id as its lock file says, or empty when it says none.
std::string HolderOf(int fd) {
    char buffer[32] = {};
    const ssize_t count = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (count <= 0) return {};
    std::string_view text(buffer, static_cast<std::size_t>(count));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return {};
    return std::string(text);
}

// What stands at `path` when it is there and is no regular file (a link counts as odd, whatever
// it points to); nullopt when nothing or a regular file is there.
std::optional<mode_t> OddEntryAt(const std::filesystem::path& path) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0 || S_ISREG(entry.st_mode)) return std::nullopt;
    return entry.st_mode;
}

// Holds the directory's own advisory lock while it lives, so that of several starts only one at
// a time moves an odd entry aside.
class DirectoryGuard {
  public:
    explicit DirectoryGuard(const std::filesystem::path& directory)
        : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        const auto until = std::chrono::steady_clock::now() + kSetAsideWait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EAGAIN && errno != EINTR) ||
                std::chrono::steady_clock::now() > until) {
                error_ = errno;
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~DirectoryGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    DirectoryGuard(const DirectoryGuard&) = delete;
    DirectoryGuard& operator=(const DirectoryGuard&) = delete;

    bool Held() const { return fd_ >= 0; }
    int Error() const { return error_ ? error_ : errno; }

  private:
    int fd_;
    int error_ = 0;
};

}  // namespace

DataDirectoryLock::DataDirectoryLock(std::filesystem::path directory)
    : directory_(std::move(directory)), file_(directory_ / std::string(kLockFileName)) {}

DataDirectoryLock::~DataDirectoryLock() {
    // Closing the descriptor releases the lock; the file stays for the next start to reuse.
    if (fd_ >= 0) ::close(fd_);
}

bool DataDirectoryLock::SetAsideOddEntry(std::string& message) {
    // A regular file at the name is never moved: another start may hold its lock, and a new
    // file beside it would let a second program in. Only what no start can lock is moved, and
    // only under the directory's lock, so two starts never both move (the second would move the
    // first one's new lock file).
    DirectoryGuard guard(directory_);
    if (!guard.Held()) {
        message = "data directory " + directory_.string() + ": cannot lock the directory to set " +
                  file_.string() + " aside: " + std::strerror(guard.Error());
        return false;
    }
    const std::optional<mode_t> odd = OddEntryAt(file_);
    if (!odd) return true;  // another start has set it aside meanwhile
    std::string error;
    const std::optional<std::filesystem::path> copy = KeepAside(file_, &error);
    if (!copy) {
        message = "data directory " + directory_.string() + ": " + file_.string() + " is " +
                  FileKindName(*odd) + ", not a regular file, and " + error;
        return false;
    }
    message = "data directory " + directory_.string() + ": " + file_.string() + " was " +
              FileKindName(*odd) + ", not a regular file; it is kept as " + copy->string() +
              " and a new lock file is used";
    return true;
}

int DataDirectoryLock::OpenLockFile(std::string& message) {
    int openError = 0;
    // A few tries at most: an odd entry is set aside once, and another start may set one aside
    // between our look and our open.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (OddEntryAt(file_) && !SetAsideOddEntry(message)) return -1;
        readOnly_ = false;
        int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // A file we may not write (another user's, a read-only file system) still takes the
            // lock: flock needs only a descriptor. Our process id then cannot be written.
            openError = errno;
            readOnly_ = true;
            fd = ::open(file_.c_str(), O_RDONLY | kOpenFlags);
        }
        if (fd < 0) {
            if (errno == ENOENT && readOnly_) break;  // no file, and none may be made here
            openError = errno;
            if (errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == ENOENT) continue;
            break;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) return fd;
        ::close(fd);  // it changed into something odd since we looked; look again
        openError = EINVAL;
    }
    message = "data directory " + directory_.string() + ": cannot open the lock file " +
              file_.string() + ": " + std::strerror(openError ? openError : EINVAL);
    return -1;
}

DataDirectoryLock::Result DataDirectoryLock::Acquire(std::string& message) {
    if (fd_ >= 0) return Result::Locked;
    message.clear();
    const int fd = OpenLockFile(message);
    if (fd < 0) return Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK || error == EAGAIN) {
            // A file no one here may write holds an old id, not necessarily the holder's.
            const std::string holder = readOnly_ ? std::string() : HolderOf(fd);
            message = "data directory " + directory_.string() + " is in use by " +
                      (holder.empty() ? std::string("another process") : "process " + holder) +
                      "; only one copy of the game can use it at a time";
            ::close(fd);
            return Result::InUse;
        }
        message = "data directory " + directory_.string() + ": cannot lock " + file_.string() +
                  ": " + std::strerror(error);
        ::close(fd);
        return Result::Unavailable;
    }
    fd_ = fd;
    if (readOnly_) return Result::Locked;
    // Who holds it, for the message of a second start. Best effort: the lock holds regardless.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
    return Result::Locked;
}

}  // namespace sizeway
