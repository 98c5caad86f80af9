#include "core/io/DataDirectoryLock.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/CaseName.h"
#include "support/ChildRun.h"
#include "support/OddFiles.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

// The unprivileged user a test that runs as root becomes, where permissions must bind.
constexpr uid_t kNobody = 65534;

class DataDirectoryLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sizeway-lock-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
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
            DataDirectoryLock lock(dir_);
            std::string message;
            const char held = lock.Acquire(message) == DataDirectoryLock::Result::Locked ? 1 : 0;
            (void)!::write(ready[1], &held, 1);
            while (true) ::pause();
        }
        ::close(ready[1]);
        char held = 0;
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
        DataDirectoryLock again(dir_);
        EXPECT_EQ(again.Acquire(message), DataDirectoryLock::Result::InUse);
        EXPECT_NE(message.find("process " + std::to_string(::getpid())), std::string::npos)
            << message;
    }
    DataDirectoryLock after(dir_);
    std::string message;
    EXPECT_EQ(after.Acquire(message), DataDirectoryLock::Result::Locked) << message;

    // A link planted at the lock file's name is not followed into its target: the link is set
    // aside, as it is, and a lock file of our own takes its place.
    const fs::path other = dir_ / "other";
    fs::create_directories(other);
    DataDirectoryLock linked(other);
    fs::create_symlink(dir_ / "target", other / "lock");
    EXPECT_EQ(linked.Acquire(message), DataDirectoryLock::Result::Locked) << message;
    EXPECT_EQ(message, "data directory " + other.string() + ": " + (other / "lock").string() +
                           " was a link, not a regular file; it is kept as " +
                           (other / "lock.corrupt").string() + " and a new lock file is used");
    EXPECT_FALSE(fs::exists(dir_ / "target"));
    EXPECT_TRUE(fs::is_symlink(other / "lock.corrupt"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(other / "lock")));
}

// Whatever stands at the lock's name, one program at a time holds the directory: twenty starts at
// once, each adding one to a counter while it holds the lock (read, wait, write, as a save
// would), must leave the counter at twenty and none may run without the lock.
struct OddLockCase {
    const char* name;
    std::function<bool(const fs::path& lock)> make;
    bool othersFile;  // a file the starts may not write: they run as another user
};

void PrintTo(const OddLockCase& c, std::ostream* out) {
    *out << c.name;
}

class OddLockTest : public ::testing::TestWithParam<OddLockCase> {
  protected:
    testing::TempDirectory temp{std::string("oddlock-") + GetParam().name};
    const fs::path dir = temp / "data";
};

constexpr int kStarts = 20;

// In a forked start: takes the lock (trying again while another holds it), then adds one to the
// counter. Exits 0 when it held the lock, 1 when it ran without one, 2 when it never got in.
[[noreturn]] void CountUnderTheLock(const fs::path& dir, int barrier) {
    char go = 0;
    (void)!::read(barrier, &go, 1);  // all starts begin together
    DataDirectoryLock lock(dir);
    std::string message;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    DataDirectoryLock::Result result = lock.Acquire(message);
    while (result == DataDirectoryLock::Result::InUse && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result = lock.Acquire(message);
    }
    if (result == DataDirectoryLock::Result::InUse) ::_exit(2);
    const fs::path counter = dir / "counter";
    int count = 0;
    std::ifstream(counter) >> count;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::ofstream(counter) << count + 1;
    ::_exit(result == DataDirectoryLock::Result::Locked ? 0 : 1);
}

TEST_P(OddLockTest, OneStartAtATimeHoldsTheDirectory) {
    const OddLockCase& c = GetParam();
    fs::create_directories(dir);
    const fs::path lockPath = dir / "lock";
    ASSERT_TRUE(c.make(lockPath));
    std::ofstream(dir / "counter") << 0;
    if (c.othersFile) {
        // The starts may rename in the directory and write the counter, but not the lock file.
        fs::permissions(dir, fs::perms::all);
        fs::permissions(dir / "counter", fs::perms::all);
        fs::permissions(temp.Path(), fs::perms::all);
    }
    const testing::ChildRun run = testing::RunInChild([&](std::string& said) {
        if (c.othersFile && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            said = "cannot become another user";
            return 3;
        }
        int barrier[2];
        if (::pipe(barrier) != 0) return 4;
        std::vector<pid_t> starts;
        for (int i = 0; i < kStarts; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(barrier[1]);
                CountUnderTheLock(dir, barrier[0]);
            }
            if (child > 0) starts.push_back(child);
        }
        ::close(barrier[0]);
        ::close(barrier[1]);  // go
        int locked = 0, unlocked = 0, shutOut = 0;
        for (const pid_t child : starts) {
            int status = 0;
            ::waitpid(child, &status, 0);
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            locked += code == 0;
            unlocked += code == 1;
            shutOut += code != 0 && code != 1;
        }
        said = std::to_string(locked) + " locked, " + std::to_string(unlocked) +
               " ran without the lock, " + std::to_string(shutOut) + " never got in";
        return 0;
    });
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.said;
    if (WEXITSTATUS(run.status) == 3) GTEST_SKIP() << run.said;
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.said;
    EXPECT_EQ(run.said,
              std::to_string(kStarts) + " locked, 0 ran without the lock, 0 never got in");
    int count = 0;
    std::ifstream(dir / "counter") >> count;
    EXPECT_EQ(count, kStarts);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockPath)));
    // A link's target is never written or made.
    EXPECT_FALSE(fs::exists(temp / "absent"));
    if (fs::exists(temp / "target")) {
        std::ifstream target(temp / "target");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "not ours");
    }
}

const OddLockCase kOddLocks[] = {
    {"a directory", [](const fs::path& lock) { return fs::create_directory(lock); }, false},
    {"a directory with files",
     [](const fs::path& lock) {
         fs::create_directories(lock / "inner");
         std::ofstream(lock / "inner" / "note") << "kept";
         return fs::exists(lock / "inner" / "note");
     },
     false},
    {"a link to a file",
     [](const fs::path& lock) {
         std::ofstream(lock.parent_path().parent_path() / "target") << "not ours";
         return testing::MakeLinkTo(lock.parent_path().parent_path() / "target", lock);
     },
     false},
    {"a dangling link",
     [](const fs::path& lock) {
         return testing::MakeLinkTo(lock.parent_path().parent_path() / "absent", lock);
     },
     false},
    {"a FIFO", [](const fs::path& lock) { return testing::MakeFifo(lock); }, false},
    {"another user's file",
     [](const fs::path& lock) {
         std::ofstream(lock) << "1\n";
         fs::permissions(lock,
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return true;
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, OddLockTest, ::testing::ValuesIn(kOddLocks), testing::CaseName());

// What was set aside is kept as it was: a directory with what it held, a link still a link whose
// target is untouched.
TEST_F(DataDirectoryLockTest, WhatStoodAtTheLocksNameIsKeptAside) {
    fs::create_directories(dir_ / "lock" / "inner");
    std::ofstream(dir_ / "lock" / "inner" / "note") << "kept";
    {
        DataDirectoryLock lock(dir_);
        std::string message;
        ASSERT_EQ(lock.Acquire(message), DataDirectoryLock::Result::Locked) << message;
        EXPECT_NE(message.find("was a directory"), std::string::npos) << message;
    }
    std::ifstream note(dir_ / "lock.corrupt" / "inner" / "note");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(note), {}), "kept");
}

// A lock file of someone else's that this user may only read still locks, and a second start is
// not told the old process id it holds. Root writes any file, so the starts run as "nobody".
TEST_F(DataDirectoryLockTest, AReadOnlyLockFileStillLocksAndNamesNoStrangerAsTheHolder) {
    std::ofstream(dir_ / "lock") << "1\n";
    fs::permissions(dir_ / "lock",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const testing::ChildRun run = testing::RunInChild([&](std::string& said) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            said = "cannot become another user";
            return 3;
        }
        DataDirectoryLock first(dir_);
        if (first.Acquire(said) != DataDirectoryLock::Result::Locked) return 1;
        DataDirectoryLock second(dir_);
        return second.Acquire(said) == DataDirectoryLock::Result::InUse ? 0 : 2;
    });
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(WIFEXITED(run.status));
    if (WEXITSTATUS(run.status) == 3) GTEST_SKIP() << run.said;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.said;
    EXPECT_EQ(run.said, "data directory " + dir_.string() +
                            " is in use by another process; only one copy of the game can use it "
                            "at a time");
}

}  // namespace
}  // namespace sizeway
