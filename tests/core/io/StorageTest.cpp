/*
 * Tests file storage on a real file system: the choice and creation of the data directory, atomic
 * writes, bounded reads, appends, accepted file names and numbered copies of damaged files. A test
 * stages a state on disk, makes the call, then checks the bytes left behind and, for a failure,
 * the error text with its path. Failures come mainly from name lengths, size limits and odd kinds
 * of file, because these stop root too. Work that changes process limits or user rights, or that
 * gets killed, runs in a child process so the test program itself is not affected.
 */
#include "core/io/Storage.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildRun.h"
#include "support/OddFiles.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

// Each test gets an empty directory of its own, named after the process id and the test.
class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("sizeway-storage-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // Entries cannot be removed from a directory without write permission, so the owner's
        // rights are added first in case a test ended while they were off.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // A file that cannot be read gives "<missing>", so a comparison fails with a clear text and no
    // empty optional is dereferenced.
    std::string Read(const fs::path& path) { return ReadTextFile(path).value_or("<missing>"); }

    fs::path dir_;
};

// Restores an environment variable when the test ends.
class ScopedEnv {
  public:
    // A null value unsets the variable, which is a different state from setting it to "".
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, since the pointer from getenv may no longer
        // be valid after setenv.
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
    // The pointer is kept and the text is not copied, so the name must outlive this object, as a
    // string literal does.
    const char* name_;
    // Empty when the variable was not set before; the destructor then unsets it and does not leave
    // an empty value.
    std::optional<std::string> old_;
};

// A null leaves the variable unset and "" sets it to nothing. Both must be passed over in favour
// of the next choice.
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
        // Both variables are put back at the end of each round, so a case does not see the values
        // of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDirectory(), fs::path(c.expected)) << "expected " << c.expected;
    }
}

// Stored file names bring their own leading "/" and are joined to this text, so a separator left
// at the end would be doubled. The root directory is the exception, as its separator is the whole
// path.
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
    // A regular file stands where the directory should be; it must be reported by its path, not
    // accepted as a directory.
    Storage blocked(dir_ / "file");
    EXPECT_FALSE(blocked.EnsureDataDirectory(&error));
    EXPECT_NE(error.find((dir_ / "file").string()), std::string::npos) << error;
}

TEST_F(StorageTest, WriteThenReadGivesTheSameBytes) {
    // The cases are no bytes at all, plain text, bytes that are not text, and a longer run. The
    // length 5 is given because a string built from the bare literal would end at its leading NUL.
    const std::string cases[] = {"", "{\"coins\":3}", std::string("\0\x01\x7f\x80\xff", 5),
                                 std::string(300000, 'z')};
    for (const std::string& bytes : cases) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", bytes, &error)) << error;
        EXPECT_TRUE(FileExists(dir_ / "save.json"));
        EXPECT_EQ(ReadTextFile(dir_ / "save.json", &error), bytes);
    }
}

TEST_F(StorageTest, WriteReplacesTheOldFileAndLeavesNoTemporary) {
    // The first content is the longer one, so writing over it in place without cutting the file
    // would leave a tail of old text after "new".
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "old content that is longer"));
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "new"));
    EXPECT_EQ(Read(dir_ / "save.json"), "new");
    EXPECT_FALSE(fs::exists(dir_ / "save.json.tmp"));
}

// Durable writes flush the new file before the rename and the directory after it; without them
// the write is just as atomic and whole, only nothing waits for the disk. KeepAside flushes the
// directory it moved the entry in.
TEST_F(StorageTest, DurableWritesFlushFileAndDirectoryAndCanBeLeftOut) {
    struct Case {
        bool durable;
        // The flushes one WriteFileAtomic makes: one for the file and one for its directory when
        // writes are durable.
        std::uint64_t writeSyncs;
        std::uint64_t keepAsideSyncs;
    };
    for (const Case& c : {Case{true, 2, 1}, Case{false, 0, 0}}) {
        SCOPED_TRACE(c.durable ? "durable" : "not durable");
        SetDurableWrites(c.durable);
        EXPECT_EQ(DurableWrites(), c.durable);
        // The count already includes earlier writes, so only the difference from here is compared.
        const std::uint64_t before = DiskSyncCount();
        ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "old"));
        ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "new"));
        // Two writes were made, so the durable round expects 2 * 2 = 4 flushes and the other round
        // 0.
        EXPECT_EQ(DiskSyncCount() - before, 2 * c.writeSyncs);
        EXPECT_EQ(Read(dir_ / "save.json"), "new");
        EXPECT_FALSE(fs::exists(dir_ / "save.json.tmp"));
        const std::uint64_t beforeAside = DiskSyncCount();
        ASSERT_TRUE(KeepAside(dir_ / "save.json"));
        EXPECT_EQ(DiskSyncCount() - beforeAside, c.keepAsideSyncs);
    }
    // The setting outlasts this test, so durable writes are switched on again for the tests that
    // run after it.
    SetDurableWrites(true);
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
    // On Linux a directory can be opened for reading and fails only at the read itself, so this
    // takes another path than a missing file.
    EXPECT_EQ(ReadTextFile(dir_, &error), std::nullopt);
    EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
}

TEST_F(StorageTest, FailedTemporaryKeepsTheOldFile) {
    // A name the file system holds, but not with ".tmp" after it: the temporary cannot be made,
    // also for root.
    const fs::path save = dir_ / std::string(252, 's');
    // The old file is written with a plain stream because WriteFileAtomic cannot handle this name:
    // 252 characters and ".tmp" make 256, one more than the usual limit of 255.
    std::ofstream(save) << "old";
    ASSERT_EQ(Read(save), "old");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(save, "new", &error));
    EXPECT_EQ(Read(save), "old");
    EXPECT_NE(error.find(save.string()), std::string::npos) << error;
    EXPECT_NE(error.find("File name too long"), std::string::npos) << error;
}

// Whatever a killed run, a person or another program left at the temporary's name gives way:
// the write goes through, and what a directory there held is kept whole beside the save.
TEST_F(StorageTest, NothingAtTheTemporaryNameBlocksAWrite) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path& tmp)> make;
        const char* keptFile;  // a file the kept copy must still hold, or null when none is kept
    };
    const fs::path outside = dir_ / "outside";
    // This is the target of the link case. It must still be there after the write, which may
    // remove the link alone.
    fs::create_directories(outside);
    const Case cases[] = {
        {"an empty directory", [](const fs::path& tmp) { return fs::create_directory(tmp); },
         nullptr},
        {"a directory holding a file",
         [](const fs::path& tmp) {
             fs::create_directories(tmp / "inner");
             std::ofstream(tmp / "inner" / "note") << "keep me";
             return fs::exists(tmp / "inner" / "note");
         },
         "inner/note"},
        {"a link to a directory",
         [&](const fs::path& tmp) { return testing::MakeLinkTo(outside, tmp); }, nullptr},
        {"a dangling link",
         [&](const fs::path& tmp) { return testing::MakeLinkTo(dir_ / "absent", tmp); }, nullptr},
        {"a FIFO", [](const fs::path& tmp) { return testing::MakeFifo(tmp); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path save = dir_ / "save.json";
        const fs::path tmp = dir_ / "save.json.tmp";
        // The old save is written before the obstacle is put in place, so the write of "new" is
        // the one that meets it.
        ASSERT_TRUE(WriteFileAtomic(save, "old"));
        ASSERT_TRUE(c.make(tmp));
        std::string error;
        EXPECT_TRUE(WriteFileAtomic(save, "new", &error)) << error;
        EXPECT_EQ(Read(save), "new");
        // symlink_status also sees a dangling link, which a plain exists on the path would report
        // as absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
        EXPECT_TRUE(fs::is_directory(outside)) << "a link's target is never touched";
        EXPECT_FALSE(fs::exists(dir_ / "absent"));
        // A directory moved away from the temporary's name gets the same ".corrupt" ending as a
        // damaged save. Just the one that holds a file is kept; the empty directory, the links and
        // the FIFO are dropped.
        const fs::path kept = dir_ / "save.json.tmp.corrupt";
        if (c.keptFile) {
            EXPECT_EQ(Read(kept / c.keptFile), "keep me");
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(kept)));
        }
        // A copy left from this round would fail the check that the later cases keep none.
        fs::remove_all(kept);
    }
}

TEST(StoredFileNameTest, OnlyAPlainNameOfItsOwnAfterTheSeparatorIsAccepted) {
    // The trailing separator given here must not show in the joined paths below.
    const Storage storage("/data/sizeway/");
    // "/lockpick" and "/prefs.json5" merely begin like the program's own names, and "/a..b" and
    // "/.hidden" have dots without being "." or "..". A check on the bare prefix or on any dot
    // would wrongly refuse them.
    for (const char* good : {"/save.json", "/save.dat", "/lockpick", "/prefs.json5", "/a..b",
                             "/.hidden", "/save file"}) {
        SCOPED_TRACE(good);
        EXPECT_EQ(StoredFileNameProblem(good), "");
        std::string error;
        EXPECT_EQ(storage.StoredFilePath(good, &error), "/data/sizeway" + std::string(good));
        EXPECT_EQ(error, "");
    }
    struct Case {
        // A std::string carries its length, so the name with a NUL inside keeps all 11 bytes; a
        // char pointer would end it at "/save".
        std::string name;
        const char* fault;
    };
    const Case cases[] = {
        {"", "is empty"},
        {"save.json", "does not begin with \"/\""},
        {"/", "names no file, only the data directory"},
        {"//save.json", "holds a second \"/\""},
        {"/../x.json", "holds a second \"/\""},
        {"/saves/save.json", "holds a second \"/\""},
        {"/.", "names a folder, not a file"},
        {"/..", "names a folder, not a file"},
        {std::string("/save\0.json", 11), "holds a NUL character"},
        {"/lock", "takes the program's own \"lock\""},
        {"/lock.corrupt", "takes the program's own \"lock\""},
        {"/prefs.json", "takes the program's own \"prefs.json\""},
        {"/prefs.json.tmp", "takes the program's own \"prefs.json\""},
        {"/analytics", "takes the program's own \"analytics\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = StoredFileNameProblem(c.name);
        EXPECT_NE(problem.find(c.fault), std::string::npos) << problem;
        std::string error;
        // The path function must refuse what StoredFileNameProblem finds fault with and hand on
        // the same text, so callers of either see one reason.
        EXPECT_EQ(storage.StoredFilePath(c.name, &error), std::nullopt);
        EXPECT_EQ(error, problem);
        EXPECT_EQ(error.find('\0'), std::string::npos) << "the line stays printable";
    }
    EXPECT_EQ(StoredFileNameProblem("/lock"),
              "the stored file name \"/lock\" takes the program's own \"lock\" (or a name made "
              "from it); it must be \"/\" and a plain file name of its own, such as "
              "\"/save.json\"");
}

TEST_F(StorageTest, WriteIntoMissingDirectoryFails) {
    std::string error;
    // The write does not make missing parent directories; EnsureDataDirectory is the call that
    // does.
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
    // The child must not go back into the test framework. It answers by exit code and leaves
    // through _exit, which skips the exit handlers and buffered output it inherited.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Beyond the limit the kernel sends SIGXFSZ, which would end the child. With the signal
        // ignored the write fails with "File too large" instead, here after 4096 of the 1048576
        // bytes.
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
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write claimed success, 2: unclear error";
    EXPECT_EQ(Read(target), "old");
    EXPECT_FALSE(fs::exists(dir_ / "save.json.tmp"));
}

// A child replaces the save over and over until it is killed. Whatever moment the kill hits, the
// file must then hold one version in full.
TEST_F(StorageTest, ProcessKilledWhileWritingLeavesOneWholeVersion) {
    const fs::path target = dir_ / "save.json";
    // The longer a write lasts, the likelier a kill lands inside it; a save of a few bytes would
    // hardly ever be caught halfway.
    const size_t size = 4 << 20;
    // Each version repeats a single letter, so a shortened file or a mix of two versions equals
    // none of them.
    const std::string versions[] = {std::string(size, 'a'), std::string(size, 'b'),
                                    std::string(size, 'c')};
    ASSERT_TRUE(WriteFileAtomic(target, versions[0]));
    // The kill comes 500 + round * 1500 microseconds after the child is ready, from 0.5 ms in
    // round 0 to 23 ms in round 15, so the rounds reach different stages of the writing.
    for (int round = 0; round < 16; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            // The index 1 + i % 2 alternates between 1 and 2, so each write changes the content.
            // The loop has no end of its own; the parent's kill stops it.
            for (int i = 0;; ++i) WriteFileAtomic(target, versions[1 + i % 2]);
        }
        ::close(ready[1]);
        char byte = 0;
        // Waiting for the byte makes the delay count from the start of the writing and not from
        // the fork. The parent has closed its write end, so a child that died early gives a read
        // of 0 bytes and not a wait without end.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(500 + round * 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped it can no longer rename anything, so the content read next is
        // final.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        // A killed child may also leave its temporary behind, which the first write of the next
        // round has to replace.
        const std::string content = Read(target);
        const bool whole =
            content == versions[0] || content == versions[1] || content == versions[2];
        ASSERT_TRUE(whole) << "round " << round << ": " << content.size() << " bytes, mixed";
    }
}

// Root writes into a read-only directory anyway, so as root the write runs in a child that has
// given up its rights and goes on as the unprivileged user "nobody".
TEST_F(StorageTest, UnwritableDirectoryKeepsTheOldFile) {
    const fs::path target = dir_ / "save.json";
    ASSERT_TRUE(WriteFileAtomic(target, "old"));
    // Reading and entering stay allowed, so the old save can still be read, but no temporary can
    // be made beside it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    const testing::ChildRun run = testing::RunInChild([&target](std::string& said) {
        constexpr uid_t kNobody = 65534;
        // The order matters: groups and group id can be changed only while the process is still
        // root, so setuid comes last. Exit code 3 marks a failure here, apart from the result of
        // the write.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            said = "could not give up root rights";
            return 3;
        }
        // Exit code 0 means the write was refused as expected, and its error text goes back to the
        // parent in said.
        return WriteFileAtomic(target, "new", &said) ? 1 : 0;
    });
    // The rights come back before the first ASSERT, because a failed ASSERT leaves the test at
    // once.
    fs::permissions(dir_, fs::perms::owner_all);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << "the write did not fail: " << run.said;
    EXPECT_NE(run.said.find(target.string()), std::string::npos) << run.said;
    EXPECT_NE(run.said.find("Permission denied"), std::string::npos) << run.said;
    EXPECT_EQ(Read(target), "old");
}

TEST_F(StorageTest, KeptCopiesAreNumberedAndNoneIsEverOverwritten) {
    const fs::path save = dir_ / "save.json";
    // Seven damaged saves in a row: each is moved to a name of its own, the newest five stay.
    for (int round = 0; round < 7; ++round) {
        const std::string content = "{broken " + std::to_string(round);
        ASSERT_TRUE(WriteFileAtomic(save, content));
        std::string error;
        // Round 0 is moved to save.json.corrupt, round 1 to save.json.corrupt.1 and round 6 to
        // save.json.corrupt.6.
        const std::optional<fs::path> kept = KeepAside(save, &error);
        ASSERT_TRUE(kept) << error;
        EXPECT_EQ(*kept, dir_ / KeptCopyName("save.json", round));
        EXPECT_EQ(Read(*kept), content);
        EXPECT_FALSE(fs::exists(save)) << "moved, not copied";
    }
    EXPECT_EQ(KeptCopyName("save.json", 0), "save.json.corrupt");
    EXPECT_EQ(KeptCopyName("save.json", 3), "save.json.corrupt.3");
    for (int round = 0; round < 7; ++round) {
        const fs::path copy = dir_ / KeptCopyName("save.json", round);
        // With five copies kept, 7 - 5 = 2: rounds 0 and 1 have expired, and rounds 2 to 6 must
        // still hold their own content.
        if (round < 7 - kKeptCopies) {
            EXPECT_FALSE(fs::exists(copy)) << copy;
        } else {
            EXPECT_EQ(Read(copy), "{broken " + std::to_string(round));
        }
    }

    std::string error;
    // Having nothing to move is a failure that names the path, not a silent success.
    EXPECT_FALSE(KeepAside(dir_ / "absent", &error));
    EXPECT_NE(error.find((dir_ / "absent").string()), std::string::npos) << error;
}

TEST_F(StorageTest, AKeptCopyInTheWayOfTheNextNumberIsPassedNotReplaced) {
    // Copies with gaps and strangers: the next number follows the highest one present.
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json.corrupt.4", "four"));
    // An ending that is not a number makes this a stranger's file: it must neither count towards
    // the next number nor be removed.
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json.corrupt.old", "not a kept copy"));
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "damaged"));
    // Numbers 0 to 3 are free, but taking one would rank the newest copy below an older one. The
    // next number is 4 + 1 = 5.
    const std::optional<fs::path> kept = KeepAside(dir_ / "save.json");
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, dir_ / "save.json.corrupt.5");
    EXPECT_EQ(Read(dir_ / "save.json.corrupt.4"), "four");
    EXPECT_EQ(Read(dir_ / "save.json.corrupt.old"), "not a kept copy");
}

TEST(KeptCopyNameTest, OnlyTheNamesOfKeptCopiesCarryANumber) {
    // The bare ".corrupt" ending counts as number 0. "01" is refused, as it would be a second
    // spelling of 1, and 99999999999 because it does not fit an int.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"save.json.corrupt", 0},
        {"save.json.corrupt.1", 1},
        {"save.json.corrupt.17", 17},
        {"save.json", std::nullopt},
        {"save.json.corrupt.", std::nullopt},
        {"save.json.corrupt.01", std::nullopt},
        {"save.json.corrupt.x", std::nullopt},
        {"save.json.corrupt1", std::nullopt},
        {"save.json.corrupt.99999999999", std::nullopt},
        {"other.corrupt", std::nullopt},
    };
    for (const auto& [name, number] : cases) {
        EXPECT_EQ(KeptCopyNumber("save.json", name), number) << name;
    }
    const KeptCopyPlan plan =
        PlanKeptCopy("k", {"k.corrupt", "k.corrupt.2", "k.corrupt.5", "k.corrupt.6", "k"});
    EXPECT_EQ(plan.next, 7);
    // Copies expire by number and not by how many there are. With 7 coming and five kept, 3 to 7
    // may stay, so 0 and 2 go although just four copies exist.
    EXPECT_EQ(plan.expired, (std::vector<int>{0, 2}));
    // The file itself is not a copy, so numbering starts at 0, the name without a number.
    EXPECT_EQ(PlanKeptCopy("k", {"k"}).next, 0);
}

// Stored data is read only from regular files of a bounded size: anything else at the path is
// refused at once, with the path and what it is, and never blocks or fills the memory.
TEST_F(StorageTest, StoredDataIsReadOnlyFromRegularFilesUpToTheCap) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;  // false: this machine cannot make it
        // Missing is kept apart from Unreadable: a dangling link is Unreadable, since something
        // does stand at the path.
        StoredFile::State state;
        const char* says;
    };
    // The cap itself is allowed: 16 * 1024 * 1024 = 16777216 bytes are read, and 16777217 are
    // refused with that count in the text.
    const Case cases[] = {
        {"a FIFO", testing::MakeFifo, StoredFile::State::Unreadable,
         "is a FIFO, not a regular file"},
        {"a link to /dev/zero",
         [](const fs::path& p) {
             // A link can be made to a target that does not exist, so the device is checked as
             // well.
             return testing::MakeLinkTo("/dev/zero", p) && fs::exists("/dev/zero");
         },
         StoredFile::State::Unreadable, "is a character device, not a regular file"},
        {"a directory", [](const fs::path& p) { return fs::create_directory(p); },
         StoredFile::State::Unreadable, "is a directory"},
        {"a dangling link",
         [](const fs::path& p) { return testing::MakeLinkTo(p.parent_path() / "nowhere", p); },
         StoredFile::State::Unreadable, "No such file"},
        {"a file one byte over the cap",
         [](const fs::path& p) { return testing::MakeSparseFile(p, "{", kMaxStoredFileBytes + 1); },
         StoredFile::State::Unreadable, "16777217 bytes, more than the 16 MB"},
        {"a file at the cap",
         [](const fs::path& p) { return testing::MakeSparseFile(p, "{", kMaxStoredFileBytes); },
         StoredFile::State::Read, ""},
        {"a link to a regular file",
         [](const fs::path& p) {
             // The link is made first and dangles until its target is written beside it.
             return testing::MakeLinkTo(p.parent_path() / "real", p) &&
                    WriteFileAtomic(p.parent_path() / "real", "{}");
         },
         StoredFile::State::Read, ""},
        {"nothing", [](const fs::path&) { return true; }, StoredFile::State::Missing, ""},
    };
    ::alarm(20);  // a read that blocks ends the test program instead of hanging it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = dir_ / "stored";
        fs::remove_all(path);
        fs::remove_all(dir_ / "real");
        // A case that cannot be set up counts as a failure, but the remaining cases still run.
        if (!c.make(path)) {
            ADD_FAILURE() << "cannot make " << c.what << " here";
            continue;
        }
        const StoredFile read = ReadStoredFile(path);
        EXPECT_EQ(read.state, c.state) << read.problem;
        if (c.state == StoredFile::State::Unreadable) {
            EXPECT_NE(read.problem.find(path.string()), std::string::npos) << read.problem;
            EXPECT_NE(read.problem.find(c.says), std::string::npos) << read.problem;
        }
        fs::remove_all(path);
    }
    ::alarm(0);
}

// A scene may come through a pipe, so any kind of file is read; but never more than the cap, so
// neither an endless stream nor a huge file fills the memory.
TEST_F(StorageTest, ABoundedReadTakesAnyFileUpToTheCap) {
    // The cap is 1048576 bytes, so the file one byte over it is reported with 1048577 bytes and
    // the cap as 1 MB.
    constexpr std::size_t kCap = std::size_t{1} << 20;
    const std::string text = "{\"objects\": []}";
    struct Case {
        const char* what;
        std::function<fs::path()> make;   // empty: this machine cannot make it
        std::optional<std::size_t> size;  // nothing: refused
        std::string says;
    };
    // Declared outside the cases because the read end must stay open until the read is done: the
    // /dev/fd path refers to that open descriptor.
    int pipeEnds[2] = {-1, -1};
    const Case cases[] = {
        {"a small file",
         [&] { return WriteFileAtomic(dir_ / "small", text) ? dir_ / "small" : fs::path(); },
         text.size(), ""},
        {"an empty file",
         [&] { return WriteFileAtomic(dir_ / "empty", "") ? dir_ / "empty" : fs::path(); }, 0, ""},
        {"a pipe",
         [&] {
             // The 15 bytes fit into the pipe's buffer, so the write returns before anyone reads.
             // Closing the write end lets the reader find the end of the data; with it open the
             // read would wait for more.
             if (::pipe(pipeEnds) != 0) return fs::path();
             (void)!::write(pipeEnds[1], text.data(), text.size());
             ::close(pipeEnds[1]);
             return fs::path("/dev/fd/" + std::to_string(pipeEnds[0]));
         },
         text.size(), ""},
        {"a file at the cap",
         [&] { return testing::MakeSparseFile(dir_ / "at", "{", kCap) ? dir_ / "at" : fs::path(); },
         kCap, ""},
        {"a file one byte over the cap",
         [&] {
             return testing::MakeSparseFile(dir_ / "over", "{", kCap + 1) ? dir_ / "over"
                                                                          : fs::path();
         },
         std::nullopt, " holds 1048577 bytes, more than the 1 MB a scene may hold"},
        {"an endless stream", [] { return fs::path("/dev/zero"); }, std::nullopt,
         "/dev/zero holds more than the 1 MB a scene may hold"},
        {"nothing", [&] { return dir_ / "nothing"; }, std::nullopt, "cannot open "},
    };
    ::alarm(20);  // a read that never ends ends the test program instead of hanging it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = c.make();
        if (path.empty()) {
            ADD_FAILURE() << "cannot make " << c.what << " here";
            continue;
        }
        std::string error;
        // A regular file over the cap is refused with its exact size. An endless stream has no
        // such size, so it must be stopped during the read and the text can say no more than that
        // the cap was passed.
        const std::optional<std::string> read = ReadFileUpTo(path, kCap, "a scene", &error);
        ASSERT_EQ(read.has_value(), c.size.has_value()) << error;
        if (read) {
            EXPECT_EQ(read->size(), *c.size);
            // The sources with content all begin with "{", so this shows that real bytes came back
            // and not just a string of the right length.
            EXPECT_EQ(read->substr(0, 1), *c.size ? "{" : "");
        } else {
            EXPECT_NE(error.find(path.string()), std::string::npos) << error;
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
    ::alarm(0);
    // The value is still -1 if the pipe was never made.
    if (pipeEnds[0] >= 0) ::close(pipeEnds[0]);
}

TEST_F(StorageTest, ALinkAtTheTemporaryPathIsRemovedNotWrittenThrough) {
    const fs::path target = dir_ / "elsewhere";
    ASSERT_TRUE(WriteFileAtomic(target, "not the game's"));
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "old"));
    // A plain open for writing at this name would follow the link and overwrite the file it points
    // to.
    fs::create_symlink(target, dir_ / "save.json.tmp");
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "new", &error)) << error;
    EXPECT_EQ(Read(target), "not the game's");
    // Had the link itself been renamed into place, the save would now be a link, so its kind is
    // checked as well as its content.
    EXPECT_FALSE(fs::is_symlink(dir_ / "save.json"));
    EXPECT_EQ(Read(dir_ / "save.json"), "new");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "save.json.tmp")));

    // A temporary file left behind by a killed run is replaced, not appended to.
    ASSERT_TRUE(WriteFileAtomic(dir_ / "left", "x"));
    fs::rename(dir_ / "left", dir_ / "save.json.tmp");
    ASSERT_TRUE(WriteFileAtomic(dir_ / "save.json", "newer"));
    EXPECT_EQ(Read(dir_ / "save.json"), "newer");
}

TEST_F(StorageTest, AFailedAppendIsReportedAndCutOffAgain) {
    std::error_code ec;
    // Writes to /dev/full fail as they would on a full disk. The check is left out where the
    // system has no such device.
    if (fs::exists("/dev/full", ec)) {
        std::string error;
        EXPECT_FALSE(AppendToFile("/dev/full", "{\"a\":1}\n", &error));
        EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    }
    // A file size limit stops the append midway: the part that got in is taken out again.
    const fs::path file = dir_ / "events.jsonl";
    ASSERT_TRUE(AppendToFile(file, "{\"n\":1}\n"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit counts the whole file. It already holds 8 bytes, so 8 of the 22 new bytes get
        // in before the write fails, and these are what must be cut off again.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool appended = AppendToFile(file, "{\"n\":2,\"more\":\"text\"}\n", &error);
        ::_exit(appended ? 1 : error.find("File too large") != std::string::npos ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the append claimed success, 2: unclear error";
    // A part left behind would run into the next event appended and spoil that line too; the
    // append below shows that the file still ends on a whole line.
    EXPECT_EQ(Read(file), "{\"n\":1}\n");
    ASSERT_TRUE(AppendToFile(file, "{\"n\":3}\n"));
    EXPECT_EQ(Read(file), "{\"n\":1}\n{\"n\":3}\n");
}

}  // namespace
}  // namespace sizeway
