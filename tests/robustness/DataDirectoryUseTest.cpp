// One data directory, one program: a second copy of the game started on a directory in use
// says who holds it and ends before it reads or writes anything there; a holder that was killed
// does not block the next start.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "core/base/Log.h"
#include "core/io/DataDirectoryLock.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

class DataDirectoryUseTest : public ::testing::Test {
  protected:
    // The shipped scene, for a few frames.
    int Run() {
        Options options;
        options.headless = true;
        options.frames = 5;
        options.seed = 1;
        options.dataDir = data.string();
        out.str("");
        err.str("");
        return RunApplication(options, out, err);
    }

    testing::TempDirectory temp{"use"};
    const fs::path data = temp / "data";
    std::ostringstream out, err;
    LogCapture quiet;
};

TEST_F(DataDirectoryUseTest, ASecondProgramOnADirectoryInUseSaysWhoHoldsItAndEnds) {
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"SessionCount": {"i": 4}})";
    {
        DataDirectoryLock running(data);  // the first program, still running
        std::string message;
        ASSERT_EQ(running.Acquire(message), DataDirectoryLock::Result::Locked) << message;
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(err.str(), "data directory " + data.string() + " is in use by process " +
                                 std::to_string(::getpid()) +
                                 "; only one copy of the game can use it at a time\n");
    }
    // It touched nothing there.
    std::ifstream in(data / "prefs.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"SessionCount": {"i": 4}})");
    // Once the first has ended, the next start runs.
    EXPECT_EQ(Run(), 0) << err.str();
    EXPECT_EQ(err.str(), "");
}

TEST_F(DataDirectoryUseTest, AProgramKilledWhileRunningDoesNotBlockTheNextStart) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // A program that runs for a long time: its lock is taken before the first frame.
        DataDirectoryLock lock(data);
        fs::create_directories(data);
        std::string message;
        const char held = lock.Acquire(message) == DataDirectoryLock::Result::Locked ? 1 : 0;
        (void)!::write(ready[1], &held, 1);
        while (true) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 1);
    EXPECT_EQ(Run(), 1) << "the directory is in use";
    EXPECT_NE(err.str().find("process " + std::to_string(child)), std::string::npos) << err.str();
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(Run(), 0) << err.str();
}

// Whatever stands at the lock's name, the directory stays one program's: a directory there is
// set aside (one line says where), the program runs, and a second one is still refused.
TEST_F(DataDirectoryUseTest, ALockThatIsNoRegularFileIsSetAsideAndStillGuards) {
    fs::create_directories(data / "lock" / "inner");
    EXPECT_EQ(Run(), 0) << err.str();
    EXPECT_EQ(err.str(), "data directory " + data.string() + ": " + (data / "lock").string() +
                             " was a directory, not a regular file; it is kept as " +
                             (data / "lock.corrupt").string() + " and a new lock file is used\n");
    EXPECT_TRUE(fs::is_directory(data / "lock.corrupt" / "inner"));
    DataDirectoryLock running(data);
    std::string message;
    ASSERT_EQ(running.Acquire(message), DataDirectoryLock::Result::Locked) << message;
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(err.str().find("is in use by process"), std::string::npos) << err.str();
}

// A directory left at the save's temporary name blocks no save: the run stores its progress,
// keeps what the directory held and ends normally.
TEST_F(DataDirectoryUseTest, ADirectoryAtTheSavesTemporaryNameIsClearedAway) {
    fs::create_directories(data / "save.json.tmp" / "inner");
    EXPECT_EQ(Run(), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(fs::is_regular_file(data / "save.json"));
    EXPECT_TRUE(fs::is_directory(data / "save.json.tmp.corrupt" / "inner"));
}

}  // namespace
}  // namespace sizeway
