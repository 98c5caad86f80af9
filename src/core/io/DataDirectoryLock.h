#pragma once

// Keeps one program at a time on a data directory. Two programs writing one save would each
// overwrite the other's progress, so the first takes an advisory lock on "<dir>/lock" for as
// long as it runs and writes its process id into the file; a second finds the lock taken and
// learns who holds it. The operating system drops the lock when its holder ends in any way
// (a crash or a kill included), so a lock left behind never blocks the next start.
//
// Whatever stands at "lock" the directory stays guarded: a regular file we may not write
// (another user's) is locked through a read-only descriptor, and anything that is not a regular
// file (a directory, a link, a dangling link, a FIFO) is moved aside to a kept copy
// ("lock.corrupt", see KeepAside) and a new lock file made, since the directory is writable.

#include <filesystem>
#include <string>

namespace sizeway {

class DataDirectoryLock {
  public:
    enum class Result {
        Locked,       ///< this program holds the directory now
        InUse,        ///< another running program holds it
        Unavailable,  ///< no lock can be taken here (e.g. the directory is read-only)
    };

    /// The lock file "lock" inside `directory`; nothing is taken yet.
    explicit DataDirectoryLock(std::filesystem::path directory);
    /// Releases the lock when held.
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    /// Tries once, without waiting. InUse and Unavailable come with one line in `message`
    /// naming the directory and the holder's process id or the system's reason; Locked does
    /// when something odd at the lock's name was moved aside (where to), and leaves it empty
    /// otherwise.
    Result Acquire(std::string& message);
    /// True while this object holds the lock.
    bool Held() const { return fd_ >= 0; }
    /// The lock file's path.
    const std::filesystem::path& File() const { return file_; }

  private:
    /// The lock file opened for locking, a regular file for certain; -1 with `message` set.
    int OpenLockFile(std::string& message);
    /// Moves what is not a regular file at the lock's name aside; false with `message` set
    /// when it cannot. On success `message` says what was moved where.
    bool SetAsideOddEntry(std::string& message);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    int fd_ = -1;
    // Whether the lock file could only be opened for reading (its process id is not ours).
    bool readOnly_ = false;
};

}  // namespace sizeway
