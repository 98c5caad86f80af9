// A full disk or a data directory the game may not write: the game keeps running, logs one clear
// line per failed save, and the previous save stays whole.

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "core/base/Log.h"
#include "robustness/SaveGame.h"
#include "support/ChildRun.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;
using testing::SaveGame;

// The line each form logs when a write fails.
std::string FailureLine(FileFormat format) {
    return format == FileFormat::Prefs ? "Preferences not saved, the values stay in memory: "
                                       : "save failed, the previous save is kept: ";
}

int CountStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    int count = 0;
    for (const std::string& line : lines) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

std::string FormName(FileFormat format) {
    switch (format) {
        case FileFormat::Text:
            return "Text";
        case FileFormat::Binary:
            return "Binary";
        case FileFormat::Prefs:
            return "Prefs";
    }
    return "Unknown";
}

class DiskFaultTest : public ::testing::TestWithParam<FileFormat> {
  protected:
    testing::TempDirectory temp{"disk-" + FormName(GetParam())};
    const fs::path dir = temp.Path();

    // Saves level 1, then reopens the game and checks that it still reads level 1, whole.
    void ExpectLevelOneStored() {
        LogCapture lines;
        SaveGame again(dir, GetParam());
        EXPECT_TRUE(again.Boot());
        EXPECT_EQ(again.player->GetLevel(), 1);
        for (const std::string& line : lines.Lines()) {
            EXPECT_EQ(line.find("cannot be read"), std::string::npos) << line;
        }
    }
};

// Exit status of a child that could not set up its fault (none the program itself gives).
constexpr int kNoFault = 77;

// In a child process: boots the game, saves level 1, breaks the disk with `fault`, saves level 2
// and runs on for half a second. Returns the child's exit status and, through `lines`, what it
// logged after the fault. A child keeps the fault (a resource limit, a user) away from the test.
int SaveThroughFault(const fs::path& dir, FileFormat format, const std::function<bool()>& fault,
                     std::vector<std::string>& lines) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::close(fds[0]);
        std::string all;
        {
            LogCapture capture;
            SaveGame game(dir, format);
            game.Boot();
            game.player->SetLevel(1);
            if (!fault()) ::_exit(kNoFault);
            const std::size_t from = capture.Lines().size();
            game.player->SetLevel(2);
            for (int frame = 0; frame < 30; ++frame) game.GetScene().RunFrame(1.0f / 60.0f);
            for (std::size_t i = from; i < capture.Lines().size(); ++i) {
                all += capture.Lines()[i] + "\n";
            }
        }
        (void)!::write(fds[1], all.data(), all.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// The disk fills up: with a file size limit of a few bytes every write fails with EFBIG as on a
// full disk (and, unlike permissions, this binds root too).
TEST_P(DiskFaultTest, FullDiskKeepsThePreviousSaveAndTheGameRunning) {
    const FileFormat format = GetParam();
    std::vector<std::string> lines;
    const int status = SaveThroughFault(
        dir, format,
        [] {
            ::signal(SIGXFSZ, SIG_IGN);  // an oversized write fails instead of ending the process
            const rlimit tiny{16, 16};
            return ::setrlimit(RLIMIT_FSIZE, &tiny) == 0;
        },
        lines);
    ASSERT_EQ(status, 0) << "the game did not keep running";
    EXPECT_EQ(CountStartingWith(lines, FailureLine(format)), 1) << Joined(lines);
    EXPECT_NE(Joined(lines).find("File too large"), std::string::npos)
        << "the line gives the reason";
    ExpectLevelOneStored();
}

// The data directory becomes read-only. Root writes anyway, so a child run as root gives up its
// rights first and goes on as the unprivileged user "nobody".
TEST_P(DiskFaultTest, ReadOnlyDirectoryKeepsThePreviousSave) {
    const FileFormat format = GetParam();
    std::vector<std::string> lines;
    const fs::path data = dir;
    const int status = SaveThroughFault(
        dir, format,
        [&data] {
            std::error_code error;
            fs::permissions(data,
                            fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec,
                            error);
            if (error) return false;
            if (::geteuid() != 0) return true;
            constexpr uid_t kNobody = 65534;
            return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        },
        lines);
    fs::permissions(dir, fs::perms::owner_all);
    if (status == kNoFault) GTEST_SKIP() << "this machine cannot give up root rights here";
    ASSERT_EQ(status, 0) << "the game did not keep running";
    EXPECT_EQ(CountStartingWith(lines, FailureLine(format)), 1) << Joined(lines);
    EXPECT_NE(Joined(lines).find("Permission denied"), std::string::npos) << Joined(lines);
    ExpectLevelOneStored();
}

INSTANTIATE_TEST_SUITE_P(Forms, DiskFaultTest,
                         ::testing::Values(FileFormat::Text, FileFormat::Binary, FileFormat::Prefs),
                         [](const ::testing::TestParamInfo<FileFormat>& info) {
                             return FormName(info.param);
                         });

// Under a file size limit (ulimit -f) the system ends a process whose write passes the limit,
// with SIGXFSZ. The program ignores that signal: the write fails instead, and is handled as on a
// full disk. The shipped game in a child, with the signal's default action as a shell gives it.
TEST(FileSizeLimitTest, TheProgramRunsOnAndReportsTheFailedWrites) {
    testing::TempDirectory temp("fsize");
    const testing::ChildRun child = testing::RunInChild([&](std::string& said) {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit tiny{16, 16};
        if (::setrlimit(RLIMIT_FSIZE, &tiny) != 0) return kNoFault;
        LogCapture capture;
        Options options;
        options.headless = true;
        options.frames = 60;
        options.seed = 1;
        options.dataDir = (temp / "data").string();
        std::ostringstream out, err;
        const int status = RunApplication(options, out, err);
        for (const std::string& line : capture.Lines()) said += line + "\n";
        said += err.str();
        return status;
    });
    ASSERT_TRUE(child.started);
    const int status = child.status;
    const std::string& said = child.said;
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoFault) GTEST_SKIP() << "no file size limit can be set here";
    // It ran to the end, and its status says that its progress is not stored.
    EXPECT_EQ(WEXITSTATUS(status), kExitProgressNotSaved) << said;
    EXPECT_NE(said.find("save failed, the previous save is kept: "), std::string::npos) << said;
    EXPECT_NE(said.find("File too large"), std::string::npos) << said;
    EXPECT_NE(said.find("\nprogress not saved: cannot write "), std::string::npos) << said;
}

// A data directory that cannot be made (a file is in the way): the program says so once and runs,
// and at the end says once that the progress is not stored, in its status too.
TEST(DataDirectoryFaultTest, ProgramRunsWhenTheDataDirectoryCannotBeMade) {
    testing::TempDirectory temp("nodir");
    const fs::path dir = temp.Path();
    std::ofstream(dir / "blocker") << "a file, not a directory";
    Options options;
    options.headless = true;
    options.frames = 5;
    options.seed = 1;
    options.dataDir = (dir / "blocker" / "data").string();
    std::ostringstream out, err;
    LogCapture quiet;
    EXPECT_EQ(RunApplication(options, out, err), kExitProgressNotSaved);
    const std::string said = err.str();
    EXPECT_EQ(said.rfind("data directory: cannot create data directory ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    const std::string save = (dir / "blocker" / "data" / "save.json").string();
    EXPECT_NE(said.find("\nprogress not saved: cannot write " + save), std::string::npos) << said;
    fs::remove_all(dir);
}

// Saving with no usable data directory: each save reports itself and nothing else breaks.
TEST(DataDirectoryFaultTest, SavesIntoAMissingDirectoryFailCleanly) {
    const fs::path dir =
        fs::temp_directory_path() / ("sizeway-nosave-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "blocker") << "a file, not a directory";
    for (FileFormat format : {FileFormat::Text, FileFormat::Binary}) {
        LogCapture lines;
        SaveGame game(dir / "blocker", format);
        EXPECT_FALSE(game.Boot());
        game.player->SetLevel(3);
        game.GetScene().RunFrame(1.0f / 60.0f);
        EXPECT_EQ(CountStartingWith(lines.Lines(), "save failed, the previous save is kept: "), 2)
            << "one line for the first start's save and one for the level change";
        EXPECT_EQ(game.player->GetLevel(), 3);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sizeway
