// What the built program refuses before it starts anything: each fault is one line on standard
// error and exit status 2, with no usage text after it. The refusals are of command lines that
// used to be let through: options a check ignores, a repeated option whose last copy silently
// won, two files that are one, a file that would overwrite the save, a headless run whose races
// could never end, and a sound longer than a WAV file holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    std::string line;
};

class CommandLineRefusalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "sub");
        fs::create_directory_symlink(dir, dir / "link");
    }

    testing::TempDirectory temp{"refusals"};
    const fs::path dir = temp.Path();
    const std::string data = (dir / "data").string();
    const std::string scene = (dir / "scene.json").string();
};

#if defined(SIZEWAY_PROGRAM)
TEST_F(CommandLineRefusalTest, EachIsOneLineAndStatusTwo) {
    const std::string a = (dir / "a.json").string();
    const std::string wav = (dir / "a.wav").string();
    const std::vector<std::string> headless = {"--headless", "--player", "perfect", "--data-dir",
                                               data};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), headless.begin(), headless.end());
        return args;
    };
    const Refusal cases[] = {
        {"options after check-scene",
         {"check-scene", scene, "--set", "GameMaster.x=1", "--summary", a},
         "check-scene takes one FILE and nothing else, got \"--set\""},
        {"a repeated value", {"--seed", "1", "--seed", "2"}, "--seed is given twice; give it once"},
        {"a repeated switch",
         {"--headless", "--headless"},
         "--headless is given twice; give it once"},
        {"help by both names", {"-h", "--help"}, "--help is given twice; give it once"},
        {"summary and sound in one file", with({"--summary", a, "--audio-out", a}),
         "--summary " + a + " and --audio-out " + a + " name the same file; give each its own"},
        {"one file spelled two ways",
         with({"--summary", a, "--audio-out", (dir / "link" / "sub" / ".." / "a.json").string()}),
         "--summary " + a + " and --audio-out " + (dir / "link/sub/../a.json").string() +
             " name the same file; give each its own"},
        {"the save", with({"--audio-out", data + "/save.json"}),
         "--audio-out " + data + "/save.json: is inside the data directory " + data +
             ", whose files the game writes itself; write it elsewhere"},
        {"the data directory spelled another way",
         {"--headless", "--player", "perfect", "--data-dir", (dir / "link" / "data/").string(),
          "--summary", data + "/summary.json"},
         "--summary " + data + "/summary.json: is inside the data directory " +
             (dir / "link" / "data/").string() +
             ", whose files the game writes itself; write it elsewhere"},
        {"the scene it reads", with({"--scene", scene, "--summary", scene}),
         "--summary " + scene + ": is a file the run reads (--scene); write it elsewhere"},
        {"races without a player",
         {"--headless", "--races", "2", "--data-dir", data},
         "--races needs --player in a headless run: no one else presses PLAY, so no race would "
         "ever end"},
        {"frames past a WAV file", with({"--frames", "1460874", "--audio-out", wav}),
         "--audio-out " + wav +
             ": 1460874 frames make more sound than one WAV file holds (at most 1460873 frames, "
             "6 h 45 min)"},
        {"races past a WAV file", with({"--races", "812", "--audio-out", wav}),
         "--audio-out " + wav +
             ": 812 races of about 30 s make more sound than one WAV file holds (at most 811 "
             "races, 6 h 45 min); give --frames to bound the run instead"},
        {"an unknown option", {"--fullscreen"}, "unknown option \"--fullscreen\""},
    };
    for (const Refusal& c : cases) {
        const testing::ProgramRun run = testing::RunProgram(SIZEWAY_PROGRAM, c.args, 0, 20);
        ASSERT_TRUE(run.started) << c.name;
        EXPECT_EQ(run.exitStatus, 2) << c.name;
        EXPECT_EQ(run.err, "sizeway: " + c.line + "\n") << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "data" / "save.json")) << "none of them ran";
}
#endif

// The other side of each limit: what a run may still ask for.
TEST_F(CommandLineRefusalTest, WhatIsStillLetThrough) {
    const std::string wav = (dir / "a.wav").string();
    const std::vector<std::string> cases[] = {
        {"--set", "A.b=1", "--set", "A.b=2"},
        {"--headless", "--player", "perfect", "--frames", "1460873", "--audio-out", wav},
        {"--headless", "--player", "perfect", "--races", "811", "--audio-out", wav},
        // The frames end the run whatever the races, so they size the sound.
        {"--headless", "--player", "perfect", "--races", "5000", "--frames", "600", "--audio-out",
         wav},
        {"--headless", "--frames", "600"},
        {"--races", "2"},
        {"--headless", "--player", "perfect", "--data-dir", data, "--summary",
         (dir / "data-summary.json").string()},
        {"check-scene", scene},
    };
    for (const auto& args : cases) {
        Options options;
        std::string error;
        EXPECT_TRUE(ParseCommandLine(args, options, error)) << args[1] << ": " << error;
    }
}

}  // namespace
}  // namespace sizeway
