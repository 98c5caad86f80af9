#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/replay/ReplayCommand.h"
#include "core/base/Log.h"
#include "core/io/Storage.h"
#include "support/TempDirectory.h"

// Seeded races of the shipped scene, played by the automatic players, must leave exactly the
// files they left when the golden copies under tests/golden/ were written: the summary, the
// save, the preferences and every analytics log, byte for byte. A change that is meant to alter
// what a race does rewrites the copies on purpose:
//     SIZEWAY_WRITE_GOLDEN=1 build/release/tests/sizeway_tests_app --gtest_filter=GoldenRunTest.*
// and the difference is reviewed like code.

namespace sizeway {
namespace {

namespace fs = std::filesystem;

struct GoldenRun {
    const char* name;  // folder under tests/golden/
    std::vector<std::string> args;
    int races;  // as --races gives
};

const GoldenRun kRuns[] = {
    // Wins from the first level on, the bot getting harder, a hat opened and worn.
    {"perfect-seed1", {"--player", "perfect", "--races", "6", "--seed", "1"}, 6},
    // A person's delays and aim: falls, a retry, the bot getting easier.
    {"novice-seed3", {"--player", "novice", "--races", "5", "--seed", "3"}, 5},
    // Random drags: losses and deaths early on.
    {"random-seed7", {"--player", "random", "--races", "4", "--seed", "7"}, 4},
};

void PrintTo(const GoldenRun& run, std::ostream* os) {
    *os << run.name;
}

fs::path GoldenFolder() {
    // The tests are given the assets folder; the golden copies sit beside the tests.
    const char* assets = std::getenv("SIZEWAY_ASSETS");
    return fs::path(assets ? assets : "assets").parent_path() / "tests" / "golden";
}

// Every file the run left that the golden copy holds, by its path inside the run's folder. The
// run's replay carries the build id, which changes with every source; it is checked by playing
// it instead.
std::vector<fs::path> FilesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().filename() != "lock" &&
            entry.path().parent_path().filename() != "replays")
            files.push_back(fs::relative(entry.path(), root));
    std::sort(files.begin(), files.end());
    return files;
}

class GoldenRunTest : public ::testing::TestWithParam<GoldenRun> {
  protected:
    testing::TempDirectory temp{std::string("golden-") + GetParam().name};
    LogCapture log;
};

TEST_P(GoldenRunTest, LeavesTheSameFilesByteForByte) {
    const GoldenRun& run = GetParam();
    const fs::path out = temp.Path() / "out";
    fs::create_directories(out);
    std::vector<std::string> args{"--headless", "--data-dir", (out / "data").string(), "--summary",
                                  (out / "summary.json").string()};
    args.insert(args.end(), run.args.begin(), run.args.end());
    Options options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(args, options, error)) << error;
    std::ostringstream said, err;
    ASSERT_EQ(RunApplication(options, said, err), 0) << err.str();

    const fs::path golden = GoldenFolder() / run.name;
    if (std::getenv("SIZEWAY_WRITE_GOLDEN")) {
        fs::remove_all(golden);
        for (const fs::path& file : FilesUnder(out)) {
            fs::create_directories((golden / file).parent_path());
            fs::copy_file(out / file, golden / file);
        }
        GTEST_SKIP() << "golden copies written to " << golden;
    }
    ASSERT_TRUE(fs::is_directory(golden)) << golden << " is missing";
    EXPECT_EQ(FilesUnder(out), FilesUnder(golden)) << "the run left other files than " << golden;
    for (const fs::path& file : FilesUnder(golden)) {
        const std::optional<std::string> want = ReadTextFile(golden / file);
        const std::optional<std::string> got = ReadTextFile(out / file);
        ASSERT_TRUE(want && got) << file;
        EXPECT_EQ(*got, *want) << run.name << ": " << file << " differs from " << golden / file;
    }
    // The run kept its replay, and it plays back to the same races.
    std::ostringstream replayed, refused;
    EXPECT_EQ(RunReplayCommand({(out / "data" / "replays").string()}, replayed, refused), 0)
        << refused.str();
    EXPECT_NE(replayed.str().find(": reproduced, " + std::to_string(run.races) + " races"),
              std::string::npos)
        << replayed.str();
}

INSTANTIATE_TEST_SUITE_P(ShippedScene, GoldenRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace sizeway
