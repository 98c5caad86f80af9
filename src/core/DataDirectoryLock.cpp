#include "core/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace sizeway {

namespace {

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

}  // namespace

DataDirectoryLock::DataDirectoryLock(std::filesystem::path directory)
    : directory_(std::move(directory)), file_(directory_ / "lock") {}

DataDirectoryLock::~DataDirectoryLock() {
    // Closing the descriptor releases the lock; the file stays for the next start to reuse.
    if (fd_ >= 0) ::close(fd_);
}

DataDirectoryLock::Result DataDirectoryLock::Acquire(std::string& message) {
    if (fd_ >= 0) return Result::Locked;
    // Never through a link: the lock file is ours, in our directory.
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        message = "data directory " + directory_.string() + ": cannot open the lock file " +
                  file_.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK || error == EAGAIN) {
            const std::string holder = HolderOf(fd);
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
    // Who holds it, for the message of a second start. Best effort: the lock holds regardless.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
    return Result::Locked;
}

}  // namespace sizeway
