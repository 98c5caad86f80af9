/*
 * Drives the command line and the application from inside the test process: ParseCommandLine turns
 * an argument list into an Options or an error text, and RunApplication acts on that Options and
 * returns the exit status. The parser tests need no files. The fixture gives the others a folder
 * of their own, writes a scene there and plays it headless for five frames with a fixed seed.
 * Results are judged by the status, by the text in two string streams and by the files left in the
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "core/base/Log.h"
#include "core/io/Storage.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
    Options options;
    std::string error;
    ASSERT_TRUE(
        ParseCommandLine({"--headless", "--frames", "600", "--scene", "s.json", "--data-dir",
                          "/tmp/d", "--seed", "7", "--set", "A.b=1", "--set", "C.d=x", "--no-sync"},
                         options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 600);
    EXPECT_EQ(options.scene, "s.json");
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.seed, 7u);
    // --set is the option that may be repeated; both copies are kept, in the order they were
    // written.
    EXPECT_EQ(options.overrides, (std::vector<std::string>{"A.b=1", "C.d=x"}));
    EXPECT_TRUE(options.noSync);
}

TEST(CommandLineTest, FaultsSayWhatIsWrong) {
    // Each message is compared whole, so any rewording in the parser has to be made here too.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames expects a whole number of frames, got \"ten\""},
        {{"--frames", "-3"}, "--frames expects a whole number of frames, got \"-3\""},
        {{"--seed", "1.5"}, "--seed expects a whole number, got \"1.5\""},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"--audio-out", "a.wav"},
         "--audio-out needs --headless: the window plays its sound on the device"},
        {{"--headless", "--audio-out", ""},
         "--audio-out needs a file or directory name, got an empty text"},
        {{"--headless", "--audio-out", "/no/such/dir/a.wav"},
         "--audio-out /no/such/dir/a.wav: no directory /no/such/dir to write it in"},
    };
    for (const auto& [args, message] : cases) {
        // Made anew for each case, so that nothing set by one faulty command line reaches the
        // next.
        Options options;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, options, error));
        EXPECT_EQ(error, message);
    }
}

class ApplicationTest : public ::testing::Test {
  protected:
    // The folder is named after the running test, for example "app-TheShippedSceneLoads".
    // GoogleTest builds the fixture while that test is current, so the info is there to read.
    testing::TempDirectory temp{std::string("app-") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    // Must stay below temp: members are initialised in the order they are declared, and this one
    // reads temp.
    const std::filesystem::path dir = temp.Path();

    // Returns the exit status of a short headless run of sceneText, with extra added after the
    // fixed arguments. Keep options of the fixed list out of extra, since a repeated one such as
    // --seed is refused.
    int Run(const std::string& sceneText, std::vector<std::string> extra = {}) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the run reads it.
        std::ofstream(dir / "scene.json") << sceneText;
        Options options;
        std::string error;
        std::vector<std::string> args{"--headless",
                                      "--frames",
                                      "5",
                                      "--seed",
                                      "1",
                                      "--scene",
                                      (dir / "scene.json").string(),
                                      "--data-dir",
                                      (dir / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // An ASSERT cannot be used in a function that returns int, so after a refused command line
        // the failure is recorded and the run still goes ahead.
        EXPECT_TRUE(ParseCommandLine(args, options, error)) << error;
        return RunApplication(options, out, err);
    }

    // Shared by all runs of one test: text adds up from run to run until a test clears it.
    std::ostringstream out, err;
    LogCapture log;
};

TEST_F(ApplicationTest, RunsAGoodSceneHeadless) {
    const std::optional<std::string> shipped = ReadTextFile(DefaultScenePath());
    ASSERT_TRUE(shipped);
    EXPECT_EQ(Run(*shipped), 0) << err.str();
    // The fixture only names this folder and never creates it, so finding it shows that the run
    // did.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
}

// A player's run waits for the disk at every save; --no-sync writes the same save without it.
// Each run sets the choice afresh, so a --no-sync run leaves the next one durable.
TEST_F(ApplicationTest, SavesWaitForTheDiskUnlessTheRunSaysNoSync) {
    const std::optional<std::string> shipped = ReadTextFile(DefaultScenePath());
    ASSERT_TRUE(shipped);
    struct Case {
        std::vector<std::string> extra;
        bool syncs;
    };
    const Case cases[] = {{{}, true}, {{"--no-sync"}, false}, {{}, true}};
    std::optional<std::string> firstSave;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.syncs ? "durable run" : "--no-sync run");
        // Every run has to start without the save of the one before, or the saves would not come
        // from equal starts.
        std::filesystem::remove_all(dir / "data");
        // The count carries on across runs in the same process, so only its growth during this run
        // tells anything.
        const std::uint64_t before = DiskSyncCount();
        ASSERT_EQ(Run(*shipped, c.extra), 0) << err.str();
        EXPECT_EQ(DiskSyncCount() > before, c.syncs);
        const std::optional<std::string> save = ReadTextFile(dir / "data" / "save.json");
        ASSERT_TRUE(save);
        // The first run's save is the reference. Scene, seed and frame count are the same each
        // time, so the later saves must match it exactly.
        if (!firstSave) firstSave = save;
        EXPECT_EQ(save, firstSave);
    }
}

TEST_F(ApplicationTest, ABadSceneExitsWithStatusTwoAndNamesThePlace) {
    EXPECT_EQ(Run(R"({"objects": [{"name": 3}]})"), kExitDataFault);
    // The place is written as a JSON Pointer: entry 0 of objects, then its name. The text is
    // searched for, not compared whole, because the temporary folder's path comes before it.
    EXPECT_NE(err.str().find("scene.json: /objects/0/name: expected a string, got the number 3"),
              std::string::npos)
        << err.str();
}

TEST_F(ApplicationTest, ABadOverrideExitsWithStatusTwo) {
    // Run expects the parser to accept this override; the unknown name comes to light only in
    // RunApplication, and so gives the data fault status.
    EXPECT_EQ(Run(R"({"objects": []})", {"--set", "Nobody.x=1"}), kExitDataFault);
    EXPECT_NE(err.str().find("--set Nobody.x: no object or component type named \"Nobody\""),
              std::string::npos)
        << err.str();
}

TEST_F(ApplicationTest, CheckSceneReportsWhatItFoundOrEachFault) {
    // The shipped scene with one more template and an object holding a child: three objects more,
    // one template more, than the shipped scene.
    const std::optional<std::string> shipped = ReadTextFile(DefaultScenePath());
    ASSERT_TRUE(shipped);
    nlohmann::json scene = nlohmann::json::parse(*shipped);
    scene["templates"].push_back({{"name", "T"}});
    scene["objects"].push_back(
        nlohmann::json::parse(R"({"name": "a", "children": [{"name": "b"}]})"));
    std::ofstream(dir / "good.json") << scene.dump();
    // Reads the two totals that follow the first ": ", so "x.json: 12 objects (3 templates)" gives
    // {12, 3}. Totals that cannot be read stay 0, which the check on shippedObjects catches.
    auto counts = [](const std::string& report) {
        std::size_t objects = 0, templates = 0;
        const std::size_t at = report.find(": ");
        std::sscanf(report.c_str() + at + 2, "%zu objects (%zu templates)", &objects, &templates);
        return std::pair{objects, templates};
    };
    Options options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"check-scene", DefaultScenePath()}, options, error));
    EXPECT_EQ(RunApplication(options, out, err), 0) << err.str();
    const auto [shippedObjects, shippedTemplates] = counts(out.str());
    ASSERT_GT(shippedObjects, 0u) << out.str();
    // Drops the first report, because the checks below read from the start of the stream.
    out.str("");
    ASSERT_TRUE(ParseCommandLine({"check-scene", (dir / "good.json").string()}, options, error));
    EXPECT_EQ(RunApplication(options, out, err), 0) << err.str();
    EXPECT_EQ(out.str().rfind((dir / "good.json").string() + ": ", 0), 0u) << out.str();
    // The three objects are a, its child b and the template T, which counts among the objects as
    // well as among the templates.
    EXPECT_EQ(counts(out.str()), std::pair(shippedObjects + 3, shippedTemplates + 1)) << out.str();
    // The line end belongs to the search: without it a count of 10 would match too.
    EXPECT_NE(out.str().find("  GameMaster 1\n"), std::string::npos) << out.str();

    // Two faults in two objects: the check must go on after the first and report both.
    std::ofstream(dir / "bad.json") << R"({"objects": [{"name": "a", "layer": "x"}, {"size": 1}]})";
    ASSERT_TRUE(ParseCommandLine({"check-scene", (dir / "bad.json").string()}, options, error));
    options.checkScene = (dir / "bad.json").string();
    EXPECT_EQ(RunApplication(options, out, err), kExitDataFault);
    EXPECT_NE(err.str().find("bad.json: /objects/0/layer: expected an integer"), std::string::npos);
    EXPECT_NE(err.str().find("bad.json: /objects/1/size: unknown key \"size\""), std::string::npos);
}

TEST_F(ApplicationTest, TheShippedSceneLoads) {
    // Filled by hand, without the parser. The scene is left as Options starts out, so this run
    // relies on that default.
    Options options;
    options.headless = true;
    options.frames = 3;
    options.seed = 1;
    options.dataDir = (dir / "data").string();
    EXPECT_EQ(RunApplication(options, out, err), 0) << err.str();
}

}  // namespace
}  // namespace sizeway
