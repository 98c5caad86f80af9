// A game that saves all the time is killed (SIGKILL) at random moments, hundreds of times in a
// row; after each kill the save must load as the state before or after the interrupted save,
// never as something broken, in each of the three storage forms.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "core/base/Log.h"
#include "robustness/SaveGame.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;
using testing::SaveGame;

constexpr int kKills = 200;              // per storage form
constexpr int kMaxKillDelayUs = 5000;    // the kill lands within the first 5 ms
constexpr int kMaxSavesPerChild = 5000;  // a child that is never killed stops by itself

// The child: boots the game, then raises the level counter forever. PlayerData saves on every
// change; after each save returns, the child reports the level it just stored through the pipe.
[[noreturn]] void SaveUntilKilled(const fs::path& dir, FileFormat format, int reportFd) {
    {
        LogCapture quiet;
        SaveGame game(dir, format);
        game.Boot();
        for (int i = 0; i < kMaxSavesPerChild; ++i) {
            const int next = game.player->GetLevel() + 1;
            game.player->SetLevel(next);
            if (::write(reportFd, &next, sizeof next) != static_cast<ssize_t>(sizeof next)) break;
        }
    }
    ::_exit(0);
}

// The level the child last reported as stored; `fallback` when it reported none.
int LastReported(int readFd, int fallback) {
    int last = fallback;
    int value = 0;
    while (::read(readFd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    return last;
}

struct Tally {
    int before = 0;      // the interrupted save had not replaced the file yet
    int after = 0;       // the kill came after the save's rename
    int midWrite = 0;    // a temporary file was left behind: the kill hit a write
    int totalSaves = 0;  // saves the children reported, over every run
};

class CrashSafetyTest : public ::testing::TestWithParam<FileFormat> {
  protected:
    // On a memory file system when there is one: a kill ends the process, not the machine, so
    // what is tested is the order of write, flush and rename, and without the wait for the disk
    // each child gets through many saves before the kill lands.
    static fs::path MemoryBase() {
        std::error_code ec;
        return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    }
    testing::TempDirectory temp{"crash-" + std::to_string(static_cast<int>(GetParam())),
                                MemoryBase()};

    const fs::path dir = temp.Path();
};

TEST_P(CrashSafetyTest, KilledMidSaveTheSaveLoadsAsBeforeOrAfter) {
    const FileFormat format = GetParam();
    const fs::path tmpFile =
        dir / (format == FileFormat::Prefs ? "prefs.json.tmp" : "save.json.tmp");
    std::mt19937 random(1234u + static_cast<unsigned>(format));
    std::uniform_int_distribution<int> delay(0, kMaxKillDelayUs);
    Tally tally;
    int verified = 0;  // the level the save held when the child started

    for (int run = 0; run < kKills; ++run) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveUntilKilled(dir, format, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const int reported = LastReported(fds[0], verified);
        ::close(fds[0]);
        tally.totalSaves += std::max(0, reported - verified);
        if (fs::exists(tmpFile)) ++tally.midWrite;

        SCOPED_TRACE("run " + std::to_string(run) + ", last reported level " +
                     std::to_string(reported));
        LogCapture lines;
        SaveGame game(dir, format);
        const bool hadSave = format == FileFormat::Prefs ? game.Prefs().HasKey("Valmora")
                                                         : fs::exists(dir / "save.json");
        const bool found = game.Boot();
        // A child killed before its first save leaves nothing; the preferences form then reads
        // an empty text, which it counts as found.
        EXPECT_EQ(found, hadSave || format == FileFormat::Prefs);
        for (const std::string& line : lines.Lines()) {
            ASSERT_EQ(line.find("cannot be read"), std::string::npos) << line;
            ASSERT_EQ(line.find("is damaged"), std::string::npos) << line;
        }
        ASSERT_FALSE(fs::exists(dir / "save.json.corrupt"));
        ASSERT_FALSE(fs::exists(dir / "prefs.json.corrupt"));
        const int level = game.player->GetLevel();
        ASSERT_TRUE(level == reported || level == reported + 1) << "loaded level " << level;
        if (level == reported) ++tally.before;
        if (level == reported + 1) ++tally.after;
        // Whatever the form holds is one whole save, byte for byte as the game writes it.
        if (hadSave) {
            const std::string bytes = format == FileFormat::Prefs
                                          ? game.Prefs().GetString("Valmora")
                                          : ReadTextFile(dir / "save.json").value_or("");
            ASSERT_EQ(bytes, game.ExpectedStoredBytes());
        }
        verified = level;
    }
    std::cout << "[ crash    ] " << kKills << " kills: " << tally.before << " loaded the state "
              << "before the interrupted save, " << tally.after << " the state after; "
              << tally.midWrite << " left a half-written temporary file; " << tally.totalSaves
              << " saves completed in all\n";
    RecordProperty("kills", kKills);
    RecordProperty("before", tally.before);
    RecordProperty("after", tally.after);
    RecordProperty("midWrite", tally.midWrite);
    EXPECT_GT(tally.totalSaves, 0) << "the children never got to save: the test proves nothing";
}

INSTANTIATE_TEST_SUITE_P(Forms, CrashSafetyTest,
                         ::testing::Values(FileFormat::Text, FileFormat::Binary, FileFormat::Prefs),
                         [](const ::testing::TestParamInfo<FileFormat>& info) {
                             switch (info.param) {
                                 case FileFormat::Text:
                                     return std::string("Text");
                                 case FileFormat::Binary:
                                     return std::string("Binary");
                                 case FileFormat::Prefs:
                                     return std::string("Prefs");
                             }
                             return std::string("Unknown");
                         });

}  // namespace
}  // namespace sizeway
