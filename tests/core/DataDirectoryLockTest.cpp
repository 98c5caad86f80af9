/*
 * Checks that a data directory has one holder at a time, between processes and within one, and
 * that the lock ends with its holder. A forked child takes the lock and reports through a pipe, so
 * the parent competes for it only once it is held. The other test uses several lock objects in
 * this process and a symbolic link in place of the lock file.
 */
#include "core/DataDirectoryLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace sizeway {
namespace {

namespace fs = std::filesystem;

class DataDirectoryLockTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart; clearing the directory
        // first removes what an earlier process with the same id left.
        dir_ = fs::temp_directory_path() / ("sizeway-lock-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The overload with an error code keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A child that takes the lock, says so through a pipe and waits to be killed.
    pid_t ChildHoldingTheLock() {
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            // The child never leaves the loop below, so this destructor does not run and only the
            // kernel can release the lock.
            DataDirectoryLock lock(dir_);
            std::string message;
            const char held = lock.Acquire(message) == DataDirectoryLock::Result::Locked ? 1 : 0;
            (void)!::write(ready[1], &held, 1);
            while (true) ::pause();
        }
        ::close(ready[1]);
        char held = 0;
        // Blocks until the child reports. The parent's write end is closed first, so a child that
        // dies early gives end of file and a read of 0 instead of a hang.
        const bool told = ::read(ready[0], &held, 1) == 1;
        ::close(ready[0]);
        return told && held ? child : -1;
    }

    fs::path dir_;
};

TEST_F(DataDirectoryLockTest, ASecondHolderIsToldWhoHasTheDirectory) {
    const pid_t child = ChildHoldingTheLock();
    ASSERT_GT(child, 0) << "the child could not take the lock";
    DataDirectoryLock second(dir_);
    std::string message;
    EXPECT_EQ(second.Acquire(message), DataDirectoryLock::Result::InUse);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(message, "data directory " + dir_.string() + " is in use by process " +
                           std::to_string(child) +
                           "; only one copy of the game can use it at a time");

    // A holder killed outright leaves the file but not the lock.
    ::kill(child, SIGKILL);
    // kill does not wait for the child to end. Once waitpid returns, the child's descriptors are
    // closed and the retry cannot race with its exit.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(fs::exists(dir_ / "lock"));
    EXPECT_EQ(second.Acquire(message), DataDirectoryLock::Result::Locked) << message;
    EXPECT_TRUE(second.Held());
}

TEST_F(DataDirectoryLockTest, TheLockEndsWithItsHolderAndIsNeverTakenThroughALink) {
    {
        DataDirectoryLock first(dir_);
        std::string message;
        ASSERT_EQ(first.Acquire(message), DataDirectoryLock::Result::Locked) << message;
        // A lock owned by the process as a whole would let this attempt through, so it must belong
        // to the object.
        DataDirectoryLock again(dir_);
        EXPECT_EQ(again.Acquire(message), DataDirectoryLock::Result::InUse);
        EXPECT_NE(message.find("process " + std::to_string(::getpid())), std::string::npos)
            << message;
    }
    DataDirectoryLock after(dir_);
    std::string message;
    EXPECT_EQ(after.Acquire(message), DataDirectoryLock::Result::Locked) << message;

    // A link planted at the lock file's name is not followed into its target.
    const fs::path other = dir_ / "other";
    fs::create_directories(other);
    DataDirectoryLock linked(other);
    fs::create_symlink(dir_ / "target", other / "lock");
    EXPECT_EQ(linked.Acquire(message), DataDirectoryLock::Result::Unavailable);
    EXPECT_NE(message.find((other / "lock").string()), std::string::npos) << message;
    // Opening the lock file for creation through the link would have made this target appear.
    EXPECT_FALSE(fs::exists(dir_ / "target"));
}

}  // namespace
}  // namespace sizeway
