/*
 * Runs the file functions and the choice of the data directory against the real file system. A
 * write goes to a temporary beside the target, named with an added ".tmp", and the target changes
 * only once the new content is whole. The failure tests break this at different points (opening
 * the temporary, writing it, the process dying, a read-only directory) and then read the target
 * again to see the old content or one whole version. Tests that need a resource limit or a kill do
 * so in a forked child, so the test program itself is untouched.
 */
#include "core/Storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace sizeway {
namespace {

namespace fs = std::filesystem;

// Each test gets an empty directory named after the process and the test, so test programs running
// side by side do not meet in the same files.
class StorageTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("sizeway-storage-" + std::to_string(::getpid()) + "-" + info->name());
        // An earlier run that was cut short may have left a directory of the same name, since
        // process numbers are reused.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Write permission is given back first, because the read-only test takes it away and the
    // entries could not be removed without it. The error code forms keep a failed cleanup from
    // throwing.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // A file that cannot be read becomes a marker text, so a comparison fails with something
    // readable instead of using an empty optional.
    std::string Read(const fs::path& path) { return ReadTextFile(path).value_or("<missing>"); }

    fs::path dir_;
};

// Restores an environment variable when the test ends.
class ScopedEnv {
  public:
    // A null value unsets the variable. The old value is copied before the change because the
    // pointer from getenv may not survive a setenv.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    // Empty when the variable was not set, which differs from set to an empty text: the destructor
    // unsets it in the first case and restores "" in the second.
    std::optional<std::string> old_;
};

// A null variable is unset and "" is set but empty; the cases expect the same directory for both.
struct DataDirectoryCase {
    const char* xdg;
    const char* home;
    const char* expected;
};

TEST(DefaultDataDirectoryTest, FollowsXdgThenHomeThenWorkingDirectory) {
    const DataDirectoryCase cases[] = {
        {"/xdg", "/home/p", "/xdg/sizeway"},
        {"", "/home/p", "/home/p/.local/share/sizeway"},
        {nullptr, "/home/p", "/home/p/.local/share/sizeway"},
        {nullptr, nullptr, "sizeway-data"},
        {"", "", "sizeway-data"},
    };
    for (const DataDirectoryCase& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDirectory(), fs::path(c.expected)) << "expected " << c.expected;
    }
}

// Repeated separators at the end go too, but the root keeps its own, since removing it would leave
// an empty path.
TEST(StorageDirectoryTest, DirectoryTextHasNoTrailingSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/sizeway", "/data/sizeway"},
        {"/data/sizeway/", "/data/sizeway"},
        {"/data/sizeway//", "/data/sizeway"},
        {"relative/dir/", "relative/dir"},
        {"/", "/"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(Storage(given).DataDirectoryString(), expected) << "given " << given;
    }
}

TEST_F(StorageTest, EnsureDataDirectoryCreatesParentsOrReportsWhatIsInTheWay) {
    Storage nested(dir_ / "a" / "b" / "sizeway");
    std::string error;
    EXPECT_TRUE(nested.EnsureDataDirectory(&error)) << error;
    EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b" / "sizeway"));
    EXPECT_TRUE(nested.EnsureDataDirectory(&error)) << "an existing directory is fine";

    ASSERT_TRUE(WriteFileAtomic(dir_ / "file", "x"));
    // A regular file stands where the directory should be, so creating it must fail and the
    // message must name that path.
    Storage blocked(dir_ / "file");
    EXPECT_FALSE(blocked.EnsureDataDirectory(&error));
    EXPECT_NE(error.find((dir_ / "file").string()), std::string::npos) << error;
}

TEST_F(StorageTest, WriteThenReadGivesTheSameBytes) {
    // The third case gives its length because a constructor taking only the literal would stop at
    // the leading zero byte. The last is large enough to show a short write or read.
    const std::string cases[] = {"", "{\"coins\":3}", std::string("\0\x01\x7f\x80\xff", 5),
                                 std::string(300000, 'z')};
    for (const std::string& bytes : cases) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", bytes, &error)) << error;
        EXPECT_TRUE(FileExists(dir_ / "save.json"));
        // An empty optional never equals a string, so for the empty file this still tells a failed
        // read from a read of nothing.
        EXPECT_EQ(ReadTextFile(dir_ / "save.json", &error), bytes);
    }
}

TEST_F(StorageTest, WriteReplacesTheOldFileAndLeavesNoTemporary) {
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "old content that is longer"));
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "new"));
    EXPECT_EQ(Read(dir_ / "save.json"), "new");
    EXPECT_FALSE(fs::exists(dir_ / "save.json.tmp"));
}

TEST_F(StorageTest, MissingFileGivesNothingAndAnErrorNamingThePath) {
    const fs::path missing = dir_ / "nothing.json";
    std::string error;
    EXPECT_EQ(ReadTextFile(missing, &error), std::nullopt);
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(FileExists(missing));
}

TEST_F(StorageTest, DirectoryIsNotAReadableFile) {
    std::string error;
    EXPECT_FALSE(FileExists(dir_));
    EXPECT_EQ(ReadTextFile(dir_, &error), std::nullopt);
    EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
}

TEST_F(StorageTest, FailedTemporaryKeepsTheOldFile) {
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "old"));
    fs::create_directory(dir_ / "save.json.tmp");  // the temporary cannot be opened
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir_ / "save.json", "new", &error));
    EXPECT_EQ(Read(dir_ / "save.json"), "old");
    EXPECT_NE(error.find((dir_ / "save.json").string()), std::string::npos) << error;
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

// Writing does not create parent directories; that is left to EnsureDataDirectory.
TEST_F(StorageTest, WriteIntoMissingDirectoryFails) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir_ / "absent" / "save.json", "x", &error));
    EXPECT_NE(error.find((dir_ / "absent" / "save.json").string()), std::string::npos) << error;
}

TEST_F(StorageTest, WriteFailingMidwayKeepsTheOldFileAndRemovesTheTemporary) {
    const fs::path target = dir_ / "save.json";
    ASSERT_TRUE(WriteFileAtomic(target, "old"));
    // A file size limit makes the write fail after its first kilobytes, as a full disk would.
    // It is set in a child so the test program keeps its own limits.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child ignores SIGXFSZ, whose default action would kill it, so the write returns an error
    // instead. It leaves through _exit, as returning would run TearDown and the remaining tests a
    // second time.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is 4096 bytes and the text 1048576, so the write must fail partway.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool written = WriteFileAtomic(target, std::string(1 << 20, 'n'), &error);
        const bool named = error.find(target.string()) != std::string::npos &&
                           error.find("File too large") != std::string::npos;
        ::_exit(written ? 1 : named ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read, so this must hold before the next
    // check.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write claimed success, 2: unclear error";
    EXPECT_EQ(Read(target), "old");
    EXPECT_FALSE(fs::exists(dir_ / "save.json.tmp"));
}

TEST_F(StorageTest, ProcessKilledWhileWritingLeavesOneWholeVersion) {
    const fs::path target = dir_ / "save.json";
    // Four MiB makes each write long enough for a kill to land inside it.
    const size_t size = 4 << 20;
    const std::string versions[] = {std::string(size, 'a'), std::string(size, 'b'),
                                    std::string(size, 'c')};
    ASSERT_TRUE(WriteFileAtomic(target, versions[0]));
    // The delay before the kill grows each round, from 500 microseconds in the first to 23000 in
    // the last, so that it strikes at different points of a write.
    for (int round = 0; round < 16; ++round) {
        // The child sends one byte when it is about to write, so the delay is counted from there
        // and not from the fork.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            // The loop has no end: the child stops only when it is killed. It alternates between
            // the second and third versions.
            for (int i = 0;; ++i) WriteFileAtomic(target, versions[1 + i % 2]);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(500 + round * 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting also makes sure that the child is gone, so nothing can change the file while it
        // is read below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const std::string content = Read(target);
        const bool whole =
            content == versions[0] || content == versions[1] || content == versions[2];
        ASSERT_TRUE(whole) << "round " << round << ": " << content.size() << " bytes, mixed";
    }
}

TEST_F(StorageTest, UnwritableDirectoryKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    const fs::path target = dir_ / "save.json";
    ASSERT_TRUE(WriteFileAtomic(target, "old"));
    // Without write permission on the directory no temporary can be created in it, although the
    // old file itself could still be written.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(target, "new", &error));
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(Read(target), "old");
}

// An older copy at the destination is replaced, and the original stays as it was.
TEST_F(StorageTest, CopyKeepsADamagedFileBesideTheOriginal) {
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "{broken"));
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json.corrupt", "older copy"));
    std::string error;
    ASSERT_TRUE(CopyFileTo(dir_ / "save.json", dir_ / "save.json.corrupt", &error)) << error;
    EXPECT_EQ(Read(dir_ / "save.json.corrupt"), "{broken");
    EXPECT_EQ(Read(dir_ / "save.json"), "{broken");

    EXPECT_FALSE(CopyFileTo(dir_ / "absent", dir_ / "copy", &error));
    EXPECT_NE(error.find((dir_ / "absent").string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir_ / "copy"));
}

}  // namespace
}  // namespace sizeway
