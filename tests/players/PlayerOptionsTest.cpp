// The command-line options of the automatic players and the race summary, and what a run does
// with them.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "core/base/Log.h"

namespace sizeway {
namespace {

// Checks the command line twice over: as text turned into Options, and as a short headless run
// made from those Options. The parsing tests call ParseCommandLine directly and compare fields or
// the exact error text. The run tests go through PlayerRunTest::Run, which puts fixed arguments
// before the test's own, parses them and hands the result to RunApplication. They then judge the
// exit code, the text collected in err and the files left in a directory made for that test.
TEST(PlayerOptionsTest, ReadsThePlayerTheRaceLimitAndTheSummary) {
    Options options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(
        {"--player", "script:drag.txt", "--races", "30", "--summary", "out.json"}, options, error))
        << error;
    EXPECT_EQ(options.player, "script:drag.txt");
    EXPECT_EQ(options.races, 30);
    EXPECT_EQ(options.summary, "out.json");
    // The same Options object is parsed into again and again, so each pass also shows that a later
    // --player replaces the earlier one.
    for (const char* name :
         {"idle", "perfect", "random", "novice", "novice:delay=0.5,error=0.08"}) {
        ASSERT_TRUE(ParseCommandLine({"--player", name}, options, error)) << name;
        EXPECT_EQ(options.player, name);
    }
}

TEST(PlayerOptionsTest, FaultsSayWhatIsWrong) {
    // Messages are compared whole, so a change of wording in the parser has to be made here too. A
    // "script:" with no file after the colon is refused with the same message as an unknown name.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--player"}, "--player needs a value"},
        {{"--player", "lazy"},
         "--player expects idle, perfect, novice[:NAME=VALUE,...], random or script:FILE, got "
         "\"lazy\""},
        {{"--player", "script:"},
         "--player expects idle, perfect, novice[:NAME=VALUE,...], random or script:FILE, got "
         "\"script:\""},
        {{"--races", "0"}, "--races expects a whole number of races (at least 1), got \"0\""},
        {{"--races", "many"}, "--races expects a whole number of races (at least 1), got \"many\""},
        {{"--summary"}, "--summary needs a value"},
    };
    for (const auto& [args, message] : cases) {
        // Options and error are new for each case, so a message left by the case before cannot
        // pass for this one's.
        Options options;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, options, error));
        EXPECT_EQ(error, message);
    }
}

TEST(PlayerOptionsTest, TheHelpNamesEveryOption) {
    for (const char* option : {"--player NAME", "idle", "perfect", "random", "script:FILE",
                               "--races N", "--summary FILE"}) {
        EXPECT_NE(Usage().find(option), std::string::npos) << option;
    }
}

class PlayerRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("sizeway-players-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Uses EXPECT_TRUE because gtest's ASSERT macros cannot be used in a function that returns a
    // value. After a parsing fault the test is marked as failed, but the run still goes ahead.
    int Run(std::vector<std::string> extra) {
        std::vector<std::string> args{
            "--headless", "--frames", "10", "--seed", "1", "--data-dir", (dir / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        Options options;
        std::string error;
        EXPECT_TRUE(ParseCommandLine(args, options, error)) << error;
        return RunApplication(options, out, err);
    }

    std::filesystem::path dir;
    // The streams are not cleared between runs, so a test that compares err as a whole can call
    // Run only once before it does.
    std::ostringstream out, err;
    LogCapture log;
};

TEST_F(PlayerRunTest, AShortRunWritesAnEmptySummary) {
    const auto summary = dir / "summary.json";
    // Ten frames pass before any race is over, so the limit of 2 is not reached; the run still
    // ends with 0 and writes its summary.
    ASSERT_EQ(Run({"--player", "perfect", "--races", "2", "--summary", summary.string()}), 0)
        << err.str();
    std::ifstream in(summary);
    // Stops here when the file is missing, because parsing an empty stream would throw instead of
    // failing the check.
    ASSERT_TRUE(in);
    const auto json = nlohmann::json::parse(in);
    EXPECT_TRUE(json["races"].empty());
    EXPECT_EQ(json["savedLevel"], 0);
}

TEST_F(PlayerRunTest, AFaultyScriptStopsTheRunWithItsPlace) {
    std::ofstream(dir / "drag.txt") << "0 down 10 10\n1 pinch 10 10\n";
    EXPECT_EQ(Run({"--player", "script:" + (dir / "drag.txt").string()}), kExitDataFault);
    EXPECT_NE(err.str().find("drag.txt:2: expected down, move or up, got \"pinch\""),
              std::string::npos)
        << err.str();
}

TEST_F(PlayerRunTest, AFaultyNoviceOptionStopsTheRunBeforeItStarts) {
    // Run expects the parsing to succeed, so this fault comes from RunApplication: the command
    // line accepts the text after "novice:" and the number is checked later.
    EXPECT_EQ(Run({"--player", "novice:delay=slow"}), kExitDataFault);
    EXPECT_NE(err.str().find("novice: delay expects a number, 0 or more, got \"slow\""),
              std::string::npos)
        << err.str();
}

// Paths that could never serve are refused before the run starts, not after it.
TEST_F(PlayerRunTest, UnusablePathsAreRefusedBeforeTheRun) {
    std::filesystem::create_directories(dir / "folder");
    const std::string folder = (dir / "folder").string();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--summary", "/nonexistent/dir/s.json"},
         "--summary /nonexistent/dir/s.json: no directory /nonexistent/dir to write it in"},
        {{"--summary", folder}, "--summary " + folder + ": is a directory; name a file"},
        {{"--summary", ""}, "--summary needs a file or directory name, got an empty text"},
        {{"--data-dir", ""}, "--data-dir needs a file or directory name, got an empty text"},
        {{"--scene", ""}, "--scene needs a file or directory name, got an empty text"},
        {{"check-scene", ""}, "check-scene needs a file or directory name, got an empty text"},
    };
    for (const auto& [args, message] : cases) {
        Options options;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, options, error)) << args.front();
        EXPECT_EQ(error, message);
    }
    // A script that is a directory would read as an empty one; the run stops before it starts.
    EXPECT_EQ(Run({"--player", "script:" + folder}), kExitDataFault);
    EXPECT_EQ(err.str(), folder + ": is a directory, not a script\n");
    // Run names this data directory but does not create it, so its absence shows that the run
    // stopped before making one.
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "nothing ran";
}

}  // namespace
}  // namespace sizeway
